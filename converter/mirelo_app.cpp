// Reads the options, and runs the parser into the XML handler.
#include "converter/mirelo_app.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "converter/messages.h"

using namespace OpenSP;

namespace {

// The library's own -x moves to this key, which no letter has, and keeps its long name.
constexpr char libraryOptionX = '\xff';

// Where the library looks for catalogs when the environment names none.
constexpr const char* defaultCatalogs = "/etc/sgml/catalog";

struct OwnOption {
    char letter;
    const char* name;
};

constexpr OwnOption ownOptions[] = {
    {'x', "xml-output-option"},
    {'d', "entity_output_location"},
    {'l', "dtd_location"},
};

}  // namespace

MireloApp::MireloApp() : ParserApp{"unicode"}, encoding_{XmlEncoding::named("UTF-8", *codingSystemKit_)} {
    outputCodingSystem_ = encoding_.get();
    changeOptionRegistration('x', libraryOptionX);
    for (const OwnOption& option : ownOptions) {
        registerOption(option.letter, option.name, MireloAppMessages::optionArgument,
                       MireloAppMessages::optionHelp);
    }
    registerInfo(MireloAppMessages::info1);
    registerInfo(MireloAppMessages::info2);
    registerInfo(MireloAppMessages::info3);
}

void MireloApp::processOption(AppChar option, const AppChar* argument) {
    switch (option) {
        case 'b': return setEncoding(argument);
        case 'd': settings_.entityOutputLocation = argument; return;
        case 'l': settings_.dtdLocation = argument; return;
        case 'x': return setOutputOption(argument);
        case libraryOptionX: return ParserApp::processOption('x', argument);
        case 'c': catalogs_.emplace_back(argument); break;
        case 'C': documentsAreCatalogs_ = true; break;
        default: break;
    }
    ParserApp::processOption(option, argument);
}

int MireloApp::processSysid(const StringC& systemId) {
    if (settings_.options.comment) options_.eventsWanted.addCommentDecls();
    if (settings_.options.cdata) options_.eventsWanted.addMarkedSections();
    if (encodingRefused_) return EXIT_FAILURE;
    if (settings_.options.writesFiles()) protectInputs(systemId);
    try {
        const int status = ParserApp::processSysid(systemId);
        return host_.failed() ? EXIT_FAILURE : status;
    } catch (const FatalProblem&) {
        return EXIT_FAILURE;
    }
}

ErrorCountEventHandler* MireloApp::makeEventHandler() {
    auto document =
        std::make_unique<OutputFile>(STDOUT_FILENO, widen("standard output"), LineEnds::translated, host_);
    return new XmlOutputEventHandler{settings_, std::move(document), protectedFiles_, host_};
}

// A name that cannot be declared is refused, so that no output claims an encoding that it does not have.
void MireloApp::setEncoding(const AppChar* name) {
    // The library reports a name that it does not know.
    ParserApp::processOption('b', name);
    std::unique_ptr<XmlEncoding> encoding;
    if (outputCodingSystem_) {
        encoding = XmlEncoding::named(name, *codingSystemKit_);
        if (!encoding) host_.report(MireloAppMessages::undeclarableEncoding, host_.decode(name));
    }
    if (encoding) {
        encoding_ = std::move(encoding);
        settings_.encodingName = encoding_->declaredName();
        settings_.isUtf8 = encoding_->isUtf8();
    } else {
        encodingRefused_ = true;
    }
    outputCodingSystem_ = encoding_.get();
}

void MireloApp::setOutputOption(std::string_view name) {
    constexpr std::string_view negation = "no-";
    const bool value = !name.starts_with(negation);
    if (!value) name.remove_prefix(negation.size());
    if (!settings_.options.set(name, value)) {
        host_.report(MireloAppMessages::unknownOutputOption, host_.decode(std::string{name}));
    }
}

// The handler hears of every other input, but not of these.
void MireloApp::protectInputs(const StringC& document) {
    protectedFiles_.addSystemId(document);
    protectedFiles_.addDescriptor(STDOUT_FILENO);
    if (documentsAreCatalogs_) protectedFiles_.addCatalog(document);
    protectedFiles_.addCatalogBeside(document);
    for (const std::string& catalog : catalogs_) protectedFiles_.addCatalog(convertInput(catalog.c_str()));

    const char* listed = std::getenv("SGML_CATALOG_FILES");
    std::istringstream list{listed ? listed : defaultCatalogs};
    for (std::string catalog; std::getline(list, catalog, PATH_SEPARATOR);) {
        protectedFiles_.addCatalog(convertInput(catalog.c_str()));
    }
}
