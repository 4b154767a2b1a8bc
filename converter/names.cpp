// Undoes the parser's folding of names to upper case, as far as the options ask.
#include "converter/names.h"

#include "converter/messages.h"
#include "converter/xml_chars.h"

namespace OpenSP {

// Chooses the letter case of a name and then makes it a spelling that XML and the output encoding
// accept. useSyntax has to run first, since it fills the table that fold and equalUnderFolding
// look letters up in. Names pass from choose or foldedName into spell, which replaces what cannot
// stand. Results may point into buffer_ or spelling_, which later calls overwrite.
bool isNameCharacter(Char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           character == '-' || character == '.' || character == ':' || character == '_' || character >= 170;
}

// When the syntax does not fold general names, namesFolded_ stays false and fold returns its text
// unchanged.
void Names::useSyntax(const Syntax& syntax) {
    if (!syntax.namecaseGeneral()) return;
    namesFolded_ = true;
    syntax.generalSubstTable()->inverseTable(lowerCase_);
}

Chars Names::fold(const StringC& text) {
    if (!options_.lower || !namesFolded_) return view(text);
    buffer_ = text;
    lowerCase_.subst(buffer_);
    return view(buffer_);
}

Chars Names::xmlName(Chars name) {
    return spell(name, false);
}

Chars Names::xmlToken(Chars token) {
    return spell(token, true);
}

// Ignores the lower option, so names compare alike however they are going to be written.
bool Names::equalUnderFolding(Chars a, Chars b) const {
    return std::ranges::equal(a, b, [this](Char x, Char y) { return lowerCase_[x] == lowerCase_[y]; });
}

Chars Names::choose(const StringC& folded, const StringC& spelled) {
    if (!options_.preserveCase) return foldedName(folded);
    // The parser keeps no spelling for a name that it had to imply.
    return xmlName(view(spelled.size() == 0 ? folded : spelled));
}

Chars Names::spell(Chars name, bool asToken) {
    if (isAsciiXmlName(name, asToken)) return name;
    const auto isXml = [asToken](Char character, size_t position) {
        return position == 0 && !asToken ? isXmlNameStartChar(character) : isXmlNameChar(character);
    };
    // Every encoding of the output writes the name characters of ASCII as themselves.
    const auto canStand = [&](Char character, size_t position) {
        return isXml(character, position) && (character < 128 || encoding_.canEncode(character));
    };
    // An empty name counts as unspellable and ends up as "_".
    bool spellable = !name.empty();
    for (size_t i = 0; i < name.size() && spellable; ++i) spellable = canStand(name[i], i);
    if (spellable) return name;

    bool xmlCanSpell = !name.empty();
    spelling_.clear();
    // For the name "1a" the digit cannot come first, which gives "_a"; as a token "1a" has already
    // been returned unchanged.
    for (size_t i = 0; i < name.size(); ++i) {
        xmlCanSpell = xmlCanSpell && isXml(name[i], i);
        spelling_ += canStand(name[i], i) ? name[i] : Char{'_'};
    }
    if (spelling_.empty()) spelling_ += '_';
    // The set holds original names, so a repeated name is replaced each time but reported once.
    if (reported_.emplace(name).second) {
        host_.reportErrorAt({},
                            xmlCanSpell ? XmlOutputHandlerMessages::nameNotEncodable
                                        : XmlOutputHandlerMessages::nameNotAllowed,
                            name, spelling_);
    }
    return spelling_;
}

}  // namespace OpenSP
