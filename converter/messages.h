// The numbered messages of the converter.
#pragma once

#include "converter/opensp.h"

namespace OpenSP {

namespace MireloAppMessages {

// Defines the converter's diagnostics and help texts as constants that carry a module, a number
// and a text, and mostly a severity as well. The digit in a type's name says how many arguments a
// caller passes to fill %1 and %2. The four namespaces share one module and no number occurs
// twice, so a new message needs a free one. Inline gives all sources that include the header the
// same object. The severity does not decide whether the run goes on: OutputDirectory hands
// warnings such as cannotOpenOutput to host_.fail.
inline const MessageType1 unknownOutputOption{MessageType::error, &appModule, 0, "unknown output option %1"};
// Shared by the three options that MireloApp registers itself, so the wording has to fit each of
// them.
inline const MessageType1 optionHelp{MessageType::info, &appModule, 1,
                                     "Modify the XML output according to %1."};
// This text runs on through info2 and info3 as one paragraph, so the three must be registered in
// this order.
inline const MessageType1 info1{MessageType::info, &appModule, 2,
                                "%1 converts SGML to XML. %1 parses and validates the SGML document"};
inline const MessageType1 info2{
    MessageType::info, &appModule, 3,
    "contained in SYSID... and writes an equivalent XML document to the standard"};
inline const MessageType1 info3{MessageType::info, &appModule, 4,
                                "output. %1 will warn about SGML constructs which have no XML equivalent."};
// A fragment has no severity because it is never reported alone; it stands for the argument in the
// help on an option.
inline const MessageFragment optionArgument{&appModule, 5, "OPTION"};
// Reported when the library knows the encoding but XmlEncoding::named returns nothing for it. The
// document is then not processed, since processSysid returns a failure.
inline const MessageType1 undeclarableEncoding{MessageType::error, &appModule, 6,
                                               "output encoding %1 has no name that XML readers know"};

}  // namespace MireloAppMessages

namespace XmlOutputHandlerMessages {

inline const MessageType1 sdataEntityReference{MessageType::warning, &appModule, 100,
                                               "reference to internal SDATA entity %1 not allowed in XML"};
inline const MessageType1 externalDataEntityReference{
    MessageType::error, &appModule, 101, "reference to external data entity %1 not allowed in XML"};
inline const MessageType1 subdocEntityReference{MessageType::warning, &appModule, 102,
                                                "reference to subdocument entity %1 not allowed in XML"};
// XML ends an instruction at the first "?>", so in "a?>b" the "b" would turn into document text.
inline const MessageType0 piHoldsDelimiter{MessageType::warning, &appModule, 103,
                                           "processing instruction containing \"?>\" not allowed in XML"};
inline const MessageType0 piWithoutName{MessageType::warning, &appModule, 104,
                                        "XML requires processing instructions to start with a name"};
// In XML an external entity that is not parsed must be declared with NDATA and a notation.
inline const MessageType1 entityNotNdata{
    MessageType::warning, &appModule, 105,
    "external data entity %1 is CDATA or SDATA, but XML allows only NDATA"};
inline const MessageType1 notationHasAttributes{
    MessageType::warning, &appModule, 106, "attributes were defined for notation %1; not allowed in XML"};
inline const MessageType1 noUrlForSystemId{MessageType::warning, &appModule, 107,
                                           "cannot convert formal system identifier %1 to URL"};
// Used both for a path that is a protected input and for one of PATH_MAX bytes or more.
inline const MessageType1 cannotOpenOutput{MessageType::warning, &appModule, 108,
                                           "cannot open output file %1"};
inline const MessageType1 missingSystemId{MessageType::warning, &appModule, 109,
                                          "missing system ID for entity %1"};
inline const MessageType1 unexpectedEntityType{MessageType::warning, &appModule, 110,
                                               "unexpected entity type for entity named %1"};
// Does not end the run by itself; opening a file in that directory fails later and does.
inline const MessageType1 cannotCreateDirectory{MessageType::warning, &appModule, 111,
                                                "cannot create directory %1"};
// The 99 is spelled out here and must change together with mostVersions in output_directory.cpp.
// The plain name is tried first, then ".1" to ".99", and %1 is the plain name.
inline const MessageType1 tooManyVersions{MessageType::warning, &appModule, 112,
                                          "already wrote 99 versions of %1; will not overwrite"};
inline const MessageType1 outputAlreadyWritten{MessageType::warning, &appModule, 113,
                                               "already wrote output file %1; will not overwrite"};
inline const MessageType1 removingLeadingSlashes{MessageType::warning, &appModule, 114,
                                                 "removing leading slashes from output filename %1"};
// Ends the run unless writeOutsideOutdir is set, in which case it is only reported and the file is
// still prepared.
inline const MessageType1 outsideOutputDirectory{MessageType::warning, &appModule, 115,
                                                 "path %1 outside output directory"};
inline const MessageType2 cannotWrite{MessageType::error, &appModule, 116, "cannot write to %1 (%2)"};
inline const MessageType1 entityExpanded{MessageType::warning, &appModule, 117,
                                         "entity %1 cannot be referenced here in XML; expanded in place"};
inline const MessageType1 subdocsTooDeep{MessageType::error, &appModule, 118,
                                         "subdocuments nested too deeply at entity %1"};
// XML 1.0 forbids most control characters even as references: number 12 cannot be written as
// "&#12;" either, so leaving it out is all that remains.
inline const MessageType1 characterNotAllowed{MessageType::error, &appModule, 119,
                                              "character number %1 not allowed in XML; left out"};
// Chosen by Names::spell when XML itself forbids the name, whatever the encoding; %2 is the
// spelling with "_" put in.
inline const MessageType2 nameNotAllowed{MessageType::error, &appModule, 120,
                                         "name %1 not allowed in XML; written as %2"};
// For a name that XML would accept, so another output encoding could keep it as it is.
inline const MessageType2 nameNotEncodable{MessageType::error, &appModule, 121,
                                           "name %1 cannot be written in the output encoding; written as %2"};
// "Here" matters: text can fall back on a character reference, but places such as comments and
// names recognize none.
inline const MessageType1 characterNotEncodable{
    MessageType::error, &appModule, 122,
    "character number %1 cannot be written here in the output encoding; left out"};

}  // namespace XmlOutputHandlerMessages

// The parser's own messages about files, now that we open them for it.
namespace FileStorageMessages {

inline const MessageType2 cannotOpen{MessageType::error, &appModule, 130, "cannot open %1 (%2)"};
inline const MessageType2 cannotFind{MessageType::error, &appModule, 131, "cannot find %1; tried %2"};
inline const MessageType2 cannotRead{MessageType::error, &appModule, 132, "error reading %1 (%2)"};
inline const MessageType1 replacedWhileRead{MessageType::error, &appModule, 133,
                                            "%1 was replaced by another file while it was being read"};

}  // namespace FileStorageMessages

// The parser's own messages about catalogs, for what our catalog reading adds.
namespace CatalogMessages {

inline const MessageType2 delegateLoop{MessageType::error, &appModule, 140,
                                       "DELEGATE entries for public identifier %1 cause loop at catalog %2"};
inline const MessageType0 catalogLoop{MessageType::error, &appModule, 141, "CATALOG entries cause loop"};

}  // namespace CatalogMessages

}  // namespace OpenSP
