/*
 * Names a field's place for messages and finds a detail field by position. fieldAt matches only a
 * field's first position, not a byte inside it.
 */
#include "records/layout.h"

namespace tav::records {

std::string positionsOf(const Field& f) {
    if (f.width == 1) return "position " + std::to_string(f.pos);
    return "positions " + std::to_string(f.pos) + " to " + std::to_string(f.end());
}

const Field* detail::fieldAt(std::size_t pos) {
    for (const Field& f : kFields)
        if (f.pos == pos) return &f;
    return nullptr;
}

}  // namespace tav::records
