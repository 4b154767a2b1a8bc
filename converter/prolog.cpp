// Translates the declarations of notations, data entities and attributes.
#include "converter/prolog.h"

#include "converter/messages.h"
#include "converter/url.h"

namespace OpenSP {
namespace {

namespace Messages = XmlOutputHandlerMessages;
using Desc = AttributeDefinitionDesc;

// With its leading blank. A plain group has no keyword.
std::string_view keywordOf(Desc::DeclaredValue value) {
    // XML has no NAME, NUMBER or NUTOKEN types, so these widen to NMTOKEN, and their plurals to
    // NMTOKENS. A NUMBER attribute becomes NMTOKEN, which still admits its digits but no longer
    // rules out letters.
    switch (value) {
        case Desc::cdata: return " CDATA";
        case Desc::name:
        case Desc::number:
        case Desc::nmtoken:
        case Desc::nutoken: return " NMTOKEN";
        case Desc::names:
        case Desc::numbers:
        case Desc::nmtokens:
        case Desc::nutokens: return " NMTOKENS";
        case Desc::entity: return " ENTITY";
        case Desc::entities: return " ENTITIES";
        case Desc::id: return " ID";
        case Desc::idref: return " IDREF";
        case Desc::idrefs: return " IDREFS";
        case Desc::notation: return " NOTATION";
        // In XML the bracketed list is itself the type, so writeDeclaredValue() adds just the
        // group, as in " (left|right)".
        case Desc::nameTokenGroup: break;
    }
    return {};
}

}  // namespace

// The included files come first because the first declaration of an entity is the one that binds
// in XML: theirs take precedence over an ENTITY line for the same name further down.
void Prolog::write(const EntityFiles& files) {
    if (options_.externalDecl) includeDeclarations("external-entities", files.externalDeclarationsPath());
    if (options_.internalDecl) includeDeclarations("internal-entities", files.internalDeclarationsPath());
    if (options_.notation) writeNotations();
    if (options_.ndata) writeDataEntities();
    if (options_.attlist || options_.id) writeAttributeLists();
    // opened_ is still false when no step had anything to declare, and then there is no bracket to
    // close.
    if (opened_) out_ << "]>" << recordEnd;
}

// Whichever declaration comes first opens the DOCTYPE, so each writer must start its output
// through this call. It returns out_ so that the declaration can follow in the same chain.
XmlText& Prolog::openDoctypeOnce() {
    if (opened_) return out_;
    opened_ = true;
    out_ << "<!DOCTYPE " << names_.foldedName(dtd_.name());
    // Without a location the DOCTYPE has only its internal subset, as in "<!DOCTYPE doc [".
    if (dtdLocation_) {
        out_ << " SYSTEM ";
        writeSystemLiteral(*dtdLocation_);
    }
    return out_ << " [" << recordEnd;
}

// Declares a parameter entity for the file and refers to it at once, which makes the reader take
// in the file's declarations at this point. For "internal-entities" the second line is
// "%internal-entities;".
void Prolog::includeDeclarations(std::string_view entity, const std::string& path) {
    openDoctypeOnce() << "<!ENTITY % " << entity << " SYSTEM \"" << pathToUrl(spellingForReaders(path))
                      << "\">" << recordEnd;
    out_ << '%' << entity << ';' << recordEnd;
}

void Prolog::writeNotations() {
    Dtd::ConstNotationIter notations = dtd_.notationIter();
    while (const Notation* notation = notations.nextTemp()) {
        openDoctypeOnce() << "<!NOTATION " << names_.foldedName(notation->name());
        writeExternalId(*notation, notation->externalId());
        out_ << '>' << recordEnd;
        // XML notations cannot have attributes. The notation itself has been written by now, so
        // just its attributes are lost, and the message says so.
        if (!notation->attributeDef().isNull()) {
            host_.reportAt(notation->defLocation(), Messages::notationHasAttributes, view(notation->name()));
        }
    }
}

void Prolog::writeDataEntities() {
    Dtd::ConstEntityIter entities = dtd_.generalEntityIter();
    while (const Entity* entity = entities.nextTemp()) {
        // Null for every entity that is not external data, and those are skipped.
        const ExternalDataEntity* data = entity->asExternalDataEntity();
        if (!data) continue;
        openDoctypeOnce() << "<!ENTITY " << names_.xmlName(view(data->name()));
        writeExternalId(*data, data->externalId());
        // XML knows no external data entity but NDATA, so one of another type is reported and
        // still written as NDATA.
        if (data->dataType() != EntityDecl::ndata) {
            host_.reportAt(data->defLocation(), Messages::entityNotNdata, view(data->name()));
        }
        out_ << " NDATA " << names_.foldedName(data->notation()->name()) << '>' << recordEnd;
    }
}

// The full lists win when both options are on. They already contain the ID attributes, so writing
// those apart would declare them twice.
void Prolog::writeAttributeLists() {
    Dtd::ConstElementTypeIter elements = dtd_.elementTypeIter();
    while (const ElementType* element = elements.next()) {
        const AttributeDefinitionList* attributes = element->attributeDefTemp();
        if (!attributes) continue;
        if (options_.attlist) {
            writeAttributeList(*element, *attributes);
        } else {
            writeIdAttribute(*element, *attributes);
        }
    }
}

void Prolog::writeAttributeList(const ElementType& element, const AttributeDefinitionList& attributes) {
    openDoctypeOnce() << "<!ATTLIST " << names_.of(element);
    for (size_t i = 0; i < attributes.size(); ++i) {
        // The line break also serves as the blank that XML requires between the element's name and
        // an attribute, and between one attribute and the next.
        out_ << recordEnd << names_.of(*attributes.def(i));
        writeDeclaredValue(*attributes.def(i));
        // Defaults are written into the start tags, so the reader need not supply any.
        out_ << " #IMPLIED";
    }
    out_ << '>' << recordEnd;
}

void Prolog::writeIdAttribute(const ElementType& element, const AttributeDefinitionList& attributes) {
    // An index at or past the end means that the list has no ID attribute. The test must come
    // before def() is called with that index, and before anything opens the DOCTYPE.
    if (attributes.idIndex() >= attributes.size()) return;
    openDoctypeOnce() << "<!ATTLIST " << names_.foldedName(element.name()) << ' ';
    out_ << names_.foldedName(attributes.def(attributes.idIndex())->name()) << " ID #IMPLIED>" << recordEnd;
}

// Writes the keyword, the group, or both: " CDATA", " (a|b)" or " NOTATION (gif|png)". Each begins
// with its own blank, so the caller adds none.
void Prolog::writeDeclaredValue(const AttributeDefinition& attribute) {
    Desc description;
    attribute.getDesc(description);
    out_ << keywordOf(description.declaredValue);

    // The original spellings are used when case is to be kept and there are some. Otherwise the
    // group falls back to allowedValues, so that it is not lost for want of originals.
    const bool asSpelled = options_.preserveCase && description.origAllowedValues.size() != 0;
    const Vector<StringC>& group = asSpelled ? description.origAllowedValues : description.allowedValues;
    if (group.size() == 0) return;
    for (size_t i = 0; i < group.size(); ++i) {
        // The opening bracket takes the place of the first separator: a, b and c give " (a|b|c",
        // and the bracket after the loop closes it.
        out_ << (i == 0 ? " (" : "|") << names_.xmlToken(view(group[i]));
    }
    out_ << ')';
}

// Yields SYSTEM with one literal, or PUBLIC with two, or PUBLIC with one for a notation. It starts
// with a blank, so callers write it straight after the name.
void Prolog::writeExternalId(const EntityDecl& declaration, const ExternalId& id) {
    if (const StringC* publicId = id.publicIdString()) {
        out_ << " PUBLIC \"" << filter_.literal(view(*publicId), declaration.defLocation()) << '"';
        // XML lets a notation end after its public identifier, but an entity must have a system
        // literal too, so an entity goes on even without a system identifier of its own.
        if (declaration.declType() == EntityDecl::notation && !id.systemIdString()) return;
    } else {
        out_ << " SYSTEM";
    }
    out_ << ' ';
    writeSystemLiteral(filter_.legal(urlOf(declaration, id.effectiveSystemId()), declaration.defLocation()));
}

// An empty result is still written, as the literal "". It comes from an empty identifier, without
// a message, or from one that has no URL, with a message.
CharString Prolog::urlOf(const EntityDecl& declaration, const StringC& systemId) const {
    if (systemId.size() == 0) return {};
    // The identifier of a notation seldom names a file, so not finding one is no news.
    NullMessenger quiet;
    // The cast gives both arms of the conditional one type, so that it can yield a reference to
    // either messenger.
    Messenger& messenger =
        declaration.declType() == EntityDecl::notation ? static_cast<Messenger&>(quiet) : host_.app();
    // Looking for the file must not wait on a pipe or take input from a device.
    const ProtectedFiles::Examining examining{inputs_};
    // The guard above lives until the function returns, so it covers the whole look-up.
    const std::optional<CharString> url = systemIdToUrl(systemId, host_, messenger);
    // This goes to the host, not to the messenger chosen above, so it is reported for notations as
    // well.
    if (!url) host_.reportAt(declaration.defLocation(), Messages::noUrlForSystemId, view(systemId));
    return url.value_or(CharString{});
}

// A reader takes no character reference in a literal, but it turns "%" escapes back into the bytes of a file
// name.
void Prolog::writeSystemLiteral(Chars url) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    out_ << '"';
    // Characters that the output encoding has are written as they are. The others are turned into
    // bytes by the host's encoding, not the output's, since the bytes must be those of the file
    // name.
    for (const Char character : quotableUrl(url)) {
        if (encoding_.canEncode(character)) {
            out_ << character;
            continue;
        }
        for (const char byte : host_.encode(Chars{&character, 1})) {
            // A plain char may be signed, and a byte above 127 would then give a negative index.
            // As unsigned, 0xC3 is 195: 195 / 16 is 12 and 195 % 16 is 3, which gives "%C3".
            const auto code = static_cast<unsigned char>(byte);
            out_ << '%' << digits[code / 16] << digits[code % 16];
        }
    }
    out_ << '"';
}

}  // namespace OpenSP
