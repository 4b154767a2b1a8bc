// Writes every attribute that has a value, whether specified or defaulted.
#include "converter/start_tag.h"

namespace OpenSP {

// Builds the text of one start tag from an element event, appending to the output as it goes. A
// cdata value is written item by item, and a tokenized value as one string that is folded or
// respelled first. On both paths the filter drops characters that XML refuses before the rest is
// escaped for a literal in double quotes, and only sdata may end up as a reference instead.
void StartTagWriter::write(const StartElementEvent& event, bool asEmptyElement) {
    // The declaration of an internal entity stays as close to its source as it can.
    const bool breakLines = options_.nlInTag && !references_.inInternalEntity();
    out_ << '<' << names_.of(*event.elementType());

    const AttributeList& attributes = event.attributes();
    for (unsigned i = 0; i < attributes.size(); ++i) {
        const Text* text = nullptr;
        const StringC* tokens = nullptr;
        const AttributeValue* value = attributes.value(i);
        // A missing value object counts as implied, so `info` is not called through null and the
        // attribute is left out. The type then tells which of the two pointers may be read.
        const AttributeValue::Type type = value ? value->info(text, tokens) : AttributeValue::implied;
        if (type == AttributeValue::implied) continue;

        const AttributeDefinition& attribute = *attributes.def()->def(i);
        out_ << (breakLines ? recordEnd : ' ') << names_.of(attribute) << "=\"";
        if (type == AttributeValue::cdata) {
            writeText(*text);
        } else {
            writeTokens(attribute, *tokens, event.location());
        }
        out_ << '"';
    }

    // Written even when the tag has no attributes, since it depends on the option alone.
    if (breakLines) out_ << recordEnd;
    out_ << (asEmptyElement ? "/>" : ">");
}

void StartTagWriter::writeText(const Text& text) {
    TextItem::Type type{};
    const Char* chars = nullptr;
    size_t length = 0;
    const Location* location = nullptr;
    for (TextIter items{text}; items.next(type, chars, length, location);) {
        if (type == TextItem::data || type == TextItem::cdata) {
            out_.writeEscapedChars(filter_.legal({chars, length}, *location), attributeEscapes);
        } else if (type == TextItem::sdata) {
            // The filter may answer with a view of its own buffer, which a later call can
            // overwrite, so the text is copied before the name is worked out.
            const CharString sdata{filter_.legal({chars, length}, *location)};
            messenger_.setNextLocation(*location);
            writeSdata(names_.xmlName(view(*location->origin()->entityName())), sdata);
        }
    }
}

void StartTagWriter::writeSdata(Chars name, Chars text) {
    XmlText escaped;
    escaped.writeEscapedChars(text, attributeEscapes);
    // This option is tested first, and so it wins when internal entities are to be expanded too.
    if (options_.sdataAsPis) {
        // No markup may reach an attribute value, not even through a reference, so it is spelled out.
        out_ << "&lt;?sdataEntity " << name << " &quot;" << escaped.chars() << "&quot; ?&gt;";
    } else if (options_.expandInternal) {
        out_ << escaped.chars();
    } else {
        references_.writeReference(name, escaped.chars(), InternalForm::sdata);
    }
}

void StartTagWriter::writeTokens(const AttributeDefinition& attribute, const StringC& value,
                                 const Location& where) {
    // An entity name keeps its spelling whatever the case option says, since it has to match the
    // entity's declaration.
    const Chars written = attribute.isEntity()    ? view(value)
                          : options_.preserveCase ? spellingOf(attribute, view(value))
                                                  : names_.fold(value);
    // Only an invalid value needs escapes.
    out_.writeEscapedChars(filter_.legal(written, where), attributeEscapes);
}

Chars StartTagWriter::spellingOf(const AttributeDefinition& attribute, Chars token) const {
    const Vector<StringC>* group = attribute.getOrigTokens();
    // The first member of the group that equals the token under folding gives the spelling. With
    // no group the loop does not run, and the token stands as it came.
    for (size_t i = 0; group && i < group->size(); ++i) {
        if (names_.equalUnderFolding(view((*group)[i]), token)) return view((*group)[i]);
    }
    return token;
}

}  // namespace OpenSP
