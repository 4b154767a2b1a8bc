// The document type declaration, with as much of the SGML DTD as the options ask for.
#pragma once

#include <optional>

#include "converter/entity_files.h"
#include "converter/names.h"
#include "converter/protected_files.h"
#include "converter/xml_chars.h"
#include "converter/xml_text.h"

namespace OpenSP {

// Serves for one declaration. Nothing sets opened_ back, so a second write() would put its lines
// after the closing "]>" without a new DOCTYPE.
class Prolog {
public:
    Prolog(XmlText& out, const Dtd& dtd, std::optional<CharString> dtdLocation,
           const OutputOptionSet& options, Names& names, CharacterFilter& filter, EncodingCheck& encoding,
           const ProtectedFiles& inputs, const Host& host)
        : out_{out},
          dtd_{dtd},
          dtdLocation_{std::move(dtdLocation)},
          options_{options},
          names_{names},
          filter_{filter},
          encoding_{encoding},
          inputs_{inputs},
          host_{host} {}

    // Writes nothing when there is nothing to declare.
    void write(const EntityFiles& files);

private:
    // Every writer below must put its first output through this, or it would land outside the
    // brackets.
    XmlText& openDoctypeOnce();
    void includeDeclarations(std::string_view entity, const std::string& path);
    void writeNotations();
    void writeDataEntities();
    void writeAttributeLists();
    void writeAttributeList(const ElementType& element, const AttributeDefinitionList& attributes);
    void writeIdAttribute(const ElementType& element, const AttributeDefinitionList& attributes);
    void writeDeclaredValue(const AttributeDefinition& attribute);
    // For notations and data entities alike. The kind of declaration decides whether the system
    // literal may be left out.
    void writeExternalId(const EntityDecl& declaration, const ExternalId& id);
    // Writes nothing to out_, but may report.
    CharString urlOf(const EntityDecl& declaration, const StringC& systemId) const;
    void writeSystemLiteral(Chars url);

    // Apart from the location and the flag, the members are references, so what they refer to must
    // outlive this object.
    XmlText& out_;
    const Dtd& dtd_;
    // Null leaves the DOCTYPE without an external subset.
    std::optional<CharString> dtdLocation_;
    const OutputOptionSet& options_;
    Names& names_;
    CharacterFilter& filter_;
    EncodingCheck& encoding_;
    const ProtectedFiles& inputs_;
    const Host& host_;
    bool opened_ = false;
};

}  // namespace OpenSP
