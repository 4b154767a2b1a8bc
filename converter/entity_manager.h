// The parser's entity manager, built as the library builds its own, but with our file storage.
#pragma once

#include "converter/file_storage.h"

namespace OpenSP {

struct InputSettings {
    FileStorageManager::Settings files;
    // The first `requiredCatalogs` must exist.
    Vector<StringC> catalogs;
    size_t requiredCatalogs = 0;
};

// Every local file that it opens, catalogs and descriptors included, is added to `inputs`.
Ptr<ExtendEntityManager> makeEntityManager(InputSettings settings, CmdLineApp& app,
                                           bool internalCharsetIsDocCharset, ProtectedFiles& inputs);

}  // namespace OpenSP
