// Wires the storage types and the catalogs to the entity manager.
#include "converter/entity_manager.h"

#include <OpenSP/LiteralStorage.h>
#include <OpenSP/NotationStorage.h>
#include <OpenSP/SOEntityCatalog.h>
#include <OpenSP/URLStorage.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "converter/messages.h"

namespace OpenSP {
namespace {

// Descriptors that the command line hands over, as in "<OSFD>0".
class DescriptorStorageManager final : public StorageManager {
public:
    DescriptorStorageManager(const CharsetInfo& charset, ProtectedFiles& inputs)
        : inner_{"OSFD", &charset}, inputs_{inputs} {}

    StorageObject* makeStorageObject(const StringC& specId, const StringC& baseId, Boolean search,
                                     Boolean mayRewind, Messenger& messenger, StringC& foundId) override {
        const int descriptor = numberOf(specId);
        if (inputs_.examining() && !isRegularFile(descriptor)) {
            foundId = specId;
            return new UnreadStorageObject;
        }
        StorageObject* storage =
            inner_.makeStorageObject(specId, baseId, search, mayRewind, messenger, foundId);
        if (storage) inputs_.addDescriptor(descriptor);
        return storage;
    }

    const char* type() const override { return inner_.type(); }
    Boolean inheritable() const override { return inner_.inheritable(); }
    const CharsetInfo* idCharset() const override { return inner_.idCharset(); }
    const StringC* reString() const override { return inner_.reString(); }

private:
    static int numberOf(const StringC& specId) {
        int number = 0;
        for (size_t i = 0; i < specId.size() && specId[i] >= '0' && specId[i] <= '9' && number < 1 << 20;
             ++i) {
            number = number * 10 + static_cast<int>(specId[i] - '0');
        }
        return number;
    }

    // Reading from a pipe or a terminal could wait, and takes what the run may need later.
    static bool isRegularFile(int descriptor) {
        struct stat status;
        return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    }

    PosixFdStorageManager inner_;
    ProtectedFiles& inputs_;
};

// One look-up of a public identifier in the catalogs that DELEGATE entries name, one catalog after another.
// The library reads them in a loop that ends only where a catalog maps the identifier, so this manager,
// which the loop asks to parse each next step, refuses a step that it has already taken: a catalog already
// on the way is not read again, and the look-up ends as where the catalogs hold no entry for the identifier.
class LookupWay final : public ExtendEntityManager {
public:
    LookupWay(ExtendEntityManager& manager, const CodingSystem& fileNames, const ProtectedFiles& inputs)
        : manager_{manager}, fileNames_{fileNames}, inputs_{inputs} {}

    // False if `systemId` has been on the way already, which it then reports.
    bool enter(const ParsedSystemId& systemId, Messenger& messenger) const {
        if (systemId.maps.size() == 0 || steps_.insert(stepOf(systemId)).second) return true;
        messenger.message(CatalogMessages::delegateLoop, StringMessageArg{systemId.maps.back().publicId},
                          StringMessageArg{catalogNameOf(systemId)});
        return false;
    }

    Boolean parseSystemId(const StringC& text, const CharsetInfo& charset, Boolean asData,
                          const StorageObjectLocation* defaultLocation, Messenger& messenger,
                          ParsedSystemId& systemId) const override {
        return manager_.parseSystemId(text, charset, asData, defaultLocation, messenger, systemId) &&
               enter(systemId, messenger);
    }

    Boolean internalCharsetIsDocCharset() const override { return manager_.internalCharsetIsDocCharset(); }
    const CharsetInfo& charset() const override { return manager_.charset(); }
    InputSource* open(const StringC& systemId, const CharsetInfo& charset, InputSourceOrigin* origin,
                      unsigned flags, Messenger& messenger) override {
        return manager_.open(systemId, charset, origin, flags, messenger);
    }
    ConstPtr<EntityCatalog> makeCatalog(StringC& systemId, const CharsetInfo& charset,
                                        Messenger& messenger) override {
        return manager_.makeCatalog(systemId, charset, messenger);
    }
    void registerStorageManager(StorageManager* storage) override {
        manager_.registerStorageManager(storage);
    }
    void setCatalogManager(CatalogManager* catalogs) override { manager_.setCatalogManager(catalogs); }
    Boolean expandSystemId(const StringC& text, const Location& location, Boolean asData,
                           const CharsetInfo& charset, const StringC* mapCatalogPublic, Messenger& messenger,
                           StringC& result) override {
        return manager_.expandSystemId(text, location, asData, charset, mapCatalogPublic, messenger, result);
    }
    Boolean mergeSystemIds(const Vector<StringC>& systemIds, Boolean mapCatalogDocument,
                           const CharsetInfo& charset, Messenger& messenger, StringC& result) const override {
        return manager_.mergeSystemIds(systemIds, mapCatalogDocument, charset, messenger, result);
    }

private:
    // What is looked up, and in which catalog: the file that the name leads to, since a name can be spelt
    // anew at every step of a loop.
    std::string stepOf(const ParsedSystemId& systemId) const {
        std::string step;
        for (size_t i = 0; i < systemId.maps.size(); ++i) {
            const ParsedSystemId::Map& map = systemId.maps[i];
            step += std::to_string(map.type) + ' ' + bytesOf(map.publicId) + '\0';
        }
        for (size_t i = 0; i < systemId.size(); ++i) step += '\0' + catalogOf(systemId[i]);
        return step;
    }

    std::string catalogOf(const StorageObjectSpec& part) const {
        const std::string type = part.storageManager->type();
        if (type != "OSFILE") return type + ' ' + bytesOf(part.specId) + '\0' + bytesOf(part.baseId);
        const std::string path = bytesOf(fileOf(part));
        if (const std::optional<FileId> file = FileId::of(path)) {
            return std::to_string(file->device) + ':' + std::to_string(file->inode);
        }
        return resolvePath(path).string();
    }

    // The name of the file that a part leads to, as the messages of the file storage name it.
    StringC fileOf(const StorageObjectSpec& part) const {
        const ProtectedFiles::Examining examining{inputs_};
        NullMessenger quiet;
        StringC found;
        const std::unique_ptr<StorageObject> storage{part.storageManager->makeStorageObject(
            part.specId, part.baseId, part.search, false, quiet, found)};
        return storage ? found : part.specId;
    }

    // A catalog of one file by that file's name; any other in the library's own notation.
    StringC catalogNameOf(const ParsedSystemId& systemId) const {
        if (systemId.size() == 1 && std::string_view{systemId[0].storageManager->type()} == "OSFILE") {
            return fileOf(systemId[0]);
        }
        ParsedSystemId catalog = systemId;
        catalog.maps.clear();
        StringC name;
        catalog.unparse(manager_.charset(), false, name);
        return name;
    }

    std::string bytesOf(const StringC& text) const {
        const String<char> bytes = fileNames_.convertOut(text);
        return std::string{bytes.data(), bytes.size() > 0 ? bytes.size() - 1 : 0};
    }

    ExtendEntityManager& manager_;
    const CodingSystem& fileNames_;
    const ProtectedFiles& inputs_;
    mutable std::set<std::string> steps_;
};

// Tells the file storage when what it opens is a catalog.
class CatalogReader final : public ExtendEntityManager::CatalogManager {
public:
    CatalogReader(ExtendEntityManager::CatalogManager* inner, FileStorageManager& files,
                  const CodingSystem& fileNames, const ProtectedFiles& inputs)
        : inner_{inner}, files_{files}, fileNames_{fileNames}, inputs_{inputs} {}

    ConstPtr<EntityCatalog> makeCatalog(StringC& systemId, const CharsetInfo& charset,
                                        ExtendEntityManager* manager, Messenger& messenger) const override {
        const FileStorageManager::CatalogReading reading{files_};
        return inner_->makeCatalog(systemId, charset, manager, messenger);
    }

    Boolean mapCatalog(ParsedSystemId& systemId, ExtendEntityManager* manager,
                       Messenger& messenger) const override {
        const FileStorageManager::CatalogReading reading{files_};
        // Counted by reference, like any entity manager, from the catalogs that it parses.
        const Ptr<LookupWay> way{new LookupWay{*manager, fileNames_, inputs_}};
        return way->enter(systemId, messenger) && inner_->mapCatalog(systemId, way.pointer(), messenger);
    }

private:
    std::unique_ptr<ExtendEntityManager::CatalogManager> inner_;
    FileStorageManager& files_;
    const CodingSystem& fileNames_;
    const ProtectedFiles& inputs_;
};

}  // namespace

Ptr<ExtendEntityManager> makeEntityManager(InputSettings settings, CmdLineApp& app,
                                           bool internalCharsetIsDocCharset, ProtectedFiles& inputs) {
    const CharsetInfo& charset = app.systemCharset();
    auto* files = new FileStorageManager{std::move(settings.files), charset, *app.codingSystem(), inputs};
    Ptr<ExtendEntityManager> manager{ExtendEntityManager::make(
        files, app.codingSystem(), app.inputCodingSystemKit(), internalCharsetIsDocCharset)};
    manager->registerStorageManager(new DescriptorStorageManager{charset, inputs});
    manager->registerStorageManager(new URLStorageManager{"URL"});
    manager->registerStorageManager(new LiteralStorageManager{"LITERAL"});
    manager->registerStorageManager(new NotationStorageManager{"CLSID"});
    manager->registerStorageManager(new NotationStorageManager{"MIMETYPE"});
    auto* catalogs =
        SOCatalogManager::make(settings.catalogs, settings.requiredCatalogs, &charset, &charset, true);
    manager->setCatalogManager(new CatalogReader{catalogs, *files, *app.codingSystem(), inputs});
    return manager;
}

}  // namespace OpenSP
