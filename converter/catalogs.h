// The catalogs that a catalog names in turn. The parser reads them all before the document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace OpenSP {

// A catalog that another names in a CATALOG or DELEGATE entry.
struct NamedCatalog {
    std::string base;  // What a relative name is taken from: the naming catalog, or its BASE.
    std::string systemId;

    bool isFormal() const { return systemId.starts_with('<'); }
    // Where an informal name leads, as the parser resolves it.
    std::string path() const;
};

// The catalogs that the catalog at `path`, whose text is `text`, names.
std::vector<NamedCatalog> catalogsNamedIn(const std::string& path, std::string_view text);

}  // namespace OpenSP
