// The switches of option -x.
#pragma once

#include <string_view>

namespace OpenSP {

// The initializers are the settings of a run that names no option. A new switch also needs a row
// in namedOptions before set() can reach it.
struct OutputOptionSet {
    bool nlInTag = true;
    bool id = false;
    bool notation = false;
    bool ndata = false;
    bool comment = false;
    bool cdata = false;
    bool lower = false;
    bool piEscape = false;
    bool empty = false;
    bool attlist = false;
    bool reportEntities = false;
    bool reportInputSources = false;
    bool expandExternal = true;
    bool expandInternal = true;
    bool internalDecl = true;
    bool externalDecl = true;
    bool sdataAsPis = false;
    bool preserveCase = false;
    bool overwrite = true;
    bool writeOutsideOutdir = true;

    // False when no option has this name.
    bool set(std::string_view name, bool value);

    // One kind of entity left unexpanded is enough. With the defaults both are expanded, so this
    // is false.
    bool writesFiles() const { return !expandExternal || !expandInternal; }
};

}  // namespace OpenSP
