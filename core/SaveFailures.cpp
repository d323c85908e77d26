/*
 * Logs every reported failure, while one flag lets only the first since a reset reach the
 * listener.
 */
#include "core/SaveFailures.h"

#include <cstring>

#include "core/Log.h"

namespace {
TSaveFailureListener* gSaveFailureListener = nullptr;
bool gSaveFailed = false;
}  // namespace

void SetSaveFailureListener(TSaveFailureListener* listener) { gSaveFailureListener = listener; }

void ReportFailedSave(const std::string& resolvedPath, int error) {
    GetLog()->Write("could not save %s: %s", resolvedPath.c_str(), error ? std::strerror(error) : "write failed");
    if (gSaveFailed) return;
    // Set before the call, so a save failing inside the listener is only logged; with no listener
    // the notice is still spent.
    gSaveFailed = true;
    const size_t slash = resolvedPath.rfind('/');
    // "a/b/user1" gives "a/b"; a bare "user1" gives ".".
    const std::string folder = slash == std::string::npos ? std::string(".") : resolvedPath.substr(0, slash);
    if (gSaveFailureListener) gSaveFailureListener->OnFirstSaveFailure(folder);
}

bool HasSaveFailed() { return gSaveFailed; }

void ResetSaveFailures() { gSaveFailed = false; }
