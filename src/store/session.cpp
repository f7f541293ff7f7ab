#include "store/session.h"

namespace tav::store {

void SetDirPath(Session& session) {
    const std::string& cur = session.strCurPath;
    session.strDirPath = (!cur.empty() && cur.back() == '/') ? cur : cur + '/';
}

}  // namespace tav::store
