// Wires the storage types and the catalogs to the entity manager.
#include "converter/entity_manager.h"

#include <OpenSP/LiteralStorage.h>
#include <OpenSP/NotationStorage.h>
#include <OpenSP/SOEntityCatalog.h>
#include <OpenSP/URLStorage.h>

#include <cstdlib>
#include <memory>

namespace OpenSP {
namespace {

// Descriptors that the command line hands over, as in "<OSFD>0".
class DescriptorStorageManager final : public StorageManager {
public:
    DescriptorStorageManager(const CharsetInfo& charset, ProtectedFiles& inputs)
        : inner_{"OSFD", &charset}, inputs_{inputs} {}

    StorageObject* makeStorageObject(const StringC& specId, const StringC& baseId, Boolean search,
                                     Boolean mayRewind, Messenger& messenger, StringC& foundId) override {
        StorageObject* storage =
            inner_.makeStorageObject(specId, baseId, search, mayRewind, messenger, foundId);
        if (storage) inputs_.addDescriptor(numberOf(specId));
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

    PosixFdStorageManager inner_;
    ProtectedFiles& inputs_;
};

// Tells the file storage when what it opens is a catalog.
class CatalogReader final : public ExtendEntityManager::CatalogManager {
public:
    CatalogReader(ExtendEntityManager::CatalogManager* inner, FileStorageManager& files)
        : inner_{inner}, files_{files} {}

    ConstPtr<EntityCatalog> makeCatalog(StringC& systemId, const CharsetInfo& charset,
                                        ExtendEntityManager* manager, Messenger& messenger) const override {
        const FileStorageManager::CatalogReading reading{files_};
        return inner_->makeCatalog(systemId, charset, manager, messenger);
    }

    Boolean mapCatalog(ParsedSystemId& systemId, ExtendEntityManager* manager,
                       Messenger& messenger) const override {
        const FileStorageManager::CatalogReading reading{files_};
        return inner_->mapCatalog(systemId, manager, messenger);
    }

private:
    std::unique_ptr<ExtendEntityManager::CatalogManager> inner_;
    FileStorageManager& files_;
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
    manager->setCatalogManager(new CatalogReader{catalogs, *files});
    return manager;
}

}  // namespace OpenSP
