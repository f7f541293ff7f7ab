/*
 * Derives the session's folderPath from programFolderPath, adding the '/' only when missing.
 */
#include "store/session.h"

namespace tav::store {

void setFolderPath(Session& session) {
    const std::string& cur = session.programFolderPath;
    session.folderPath = (!cur.empty() && cur.back() == '/') ? cur : cur + '/';
}

}  // namespace tav::store
