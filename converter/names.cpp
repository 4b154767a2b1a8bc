// Undoes the parser's folding of names to upper case, as far as the options ask.
#include "converter/names.h"

namespace OpenSP {

bool isNameCharacter(Char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           character == '-' || character == '.' || character == ':' || character == '_' || character >= 170;
}

void Names::useSyntax(const Syntax& syntax) {
    if (!syntax.namecaseGeneral()) return;
    namesFolded_ = true;
    syntax.generalSubstTable()->inverseTable(lowerCase_);
}

Chars Names::foldedName(const StringC& name) {
    if (!options_.lower || !namesFolded_) return view(name);
    buffer_ = name;
    lowerCase_.subst(buffer_);
    return view(buffer_);
}

bool Names::equalUnderFolding(Chars a, Chars b) const {
    return std::ranges::equal(a, b, [this](Char x, Char y) { return lowerCase_[x] == lowerCase_[y]; });
}

Chars Names::choose(const StringC& folded, const StringC& spelled) {
    if (!options_.preserveCase) return foldedName(folded);
    // The parser keeps no spelling for a name that it had to imply.
    return view(spelled.size() == 0 ? folded : spelled);
}

}  // namespace OpenSP
