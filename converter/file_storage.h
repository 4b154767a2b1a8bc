// The parser's access to local files. Every file that it opens is recorded by what it is, at the moment
// of opening, so that no output can replace an input whatever route led the parser to it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "converter/descriptor.h"
#include "converter/protected_files.h"

namespace OpenSP {

// What examining gives for a pipe or a device: it is found, and reads as empty.
class UnreadStorageObject final : public StorageObject {
public:
    Boolean read(char*, size_t, Messenger&, size_t&) override { return false; }
    Boolean rewind(Messenger&) override { return true; }
};

// Takes the place of the library's manager of the storage type "OSFILE", and finds files as it does:
// a relative name from the folder of the file that names it, and then, where searching is asked for,
// from each folder of the search path in turn.
class FileStorageManager final : public IdStorageManager {
public:
    struct Settings {
        std::vector<StringC> searchDirectories;
        // Reads only below the search path, and by no name that holds "..".
        bool restricted = false;
    };

    FileStorageManager(Settings settings, const CharsetInfo& charset, const CodingSystem& fileNames,
                       ProtectedFiles& inputs);
    FileStorageManager(const FileStorageManager&) = delete;
    ~FileStorageManager() override;

    StorageObject* makeStorageObject(const StringC& specId, const StringC& baseId, Boolean search,
                                     Boolean mayRewind, Messenger& messenger, StringC& foundId) override;
    const char* type() const override { return "OSFILE"; }
    Boolean resolveRelative(const StringC& baseId, StringC& specId, Boolean search) const override;
    Boolean transformNeutral(StringC& id, Boolean fold, Messenger& messenger) const override;

    // Catalogs read meanwhile are handed to the inputs, which protect what they name as well.
    class CatalogReading {
    public:
        explicit CatalogReading(FileStorageManager& storage) : storage_{storage} {
            if (storage_.catalogReadings_++ == 0) storage_.catalogsRead_.clear();
        }
        CatalogReading(const CatalogReading&) = delete;
        ~CatalogReading() { --storage_.catalogReadings_; }

    private:
        FileStorageManager& storage_;
    };

private:
    std::vector<StringC> candidates(const StringC& specId, const StringC& baseId, bool search) const;
    bool isReadable(const StringC& name) const;
    // False where the catalog open at `descriptor` is already on the way from the catalog named `baseId`.
    bool enterCatalog(const Descriptor& descriptor, const std::string& path, const StringC& baseId);
    bool isOnTheWay(const FileId& catalog, const StringC& baseId) const;

    // A catalog read meanwhile, by the name that it was found by: its file, and the name of the catalog
    // that named it, empty for one that the command line or the document named.
    struct CatalogRead {
        FileId file;
        std::string namedBy;
    };

    Settings settings_;
    const CodingSystem& fileNames_;
    ProtectedFiles& inputs_;
    // For the rules of names, which it applies without touching a file.
    PosixStorageManager names_;
    int catalogReadings_ = 0;
    std::map<std::string, CatalogRead> catalogsRead_;
};

}  // namespace OpenSP
