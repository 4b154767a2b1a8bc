// The names of the output options.
#include "converter/output_options.h"

#include <algorithm>

namespace OpenSP {
namespace {

// Ties each spelling to a pointer to member, so one lookup can reach any switch without a branch
// per option.
struct NamedOption {
    std::string_view name;
    bool OutputOptionSet::*value;
};

// A switch without a row here cannot be set by name. The order of the rows does not matter as long
// as each name is unique: the search stops at the first match, so a second row with the same name
// would never be reached.
constexpr NamedOption namedOptions[] = {
    {"nl-in-tag", &OutputOptionSet::nlInTag},
    {"id", &OutputOptionSet::id},
    {"notation", &OutputOptionSet::notation},
    {"ndata", &OutputOptionSet::ndata},
    {"cdata", &OutputOptionSet::cdata},
    {"comment", &OutputOptionSet::comment},
    {"lower", &OutputOptionSet::lower},
    {"pi-escape", &OutputOptionSet::piEscape},
    {"empty", &OutputOptionSet::empty},
    {"attlist", &OutputOptionSet::attlist},
    {"report-entities", &OutputOptionSet::reportEntities},
    {"report-input-sources", &OutputOptionSet::reportInputSources},
    {"expand-external", &OutputOptionSet::expandExternal},
    {"expand-internal", &OutputOptionSet::expandInternal},
    {"internal-decl", &OutputOptionSet::internalDecl},
    {"external-decl", &OutputOptionSet::externalDecl},
    {"sdata-as-pis", &OutputOptionSet::sdataAsPis},
    {"preserve-case", &OutputOptionSet::preserveCase},
    {"overwrite", &OutputOptionSet::overwrite},
    {"write-outside-outdir", &OutputOptionSet::writeOutsideOutdir},
};

}  // namespace

// The match is exact, case included. set("id", true) finds the second row and sets id, while "ID"
// finds none, changes nothing and gives false.
bool OutputOptionSet::set(std::string_view name, bool value) {
    const auto* option = std::ranges::find(namedOptions, name, &NamedOption::name);
    if (option == std::end(namedOptions)) return false;
    this->*option->value = value;
    return true;
}

}  // namespace OpenSP
