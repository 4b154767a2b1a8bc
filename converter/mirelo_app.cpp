// Reads the options, and runs the parser into the XML handler.
#include "converter/mirelo_app.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <sstream>

#include "converter/messages.h"
#include "converter/staged_file.h"

using namespace OpenSP;

namespace {

// The library's own -x moves to this key, which no letter has, and keeps its long name.
constexpr char libraryOptionX = '\xff';

// The folders or files that a variable lists, or what the library takes when it is not set.
std::vector<std::string> listIn(const char* variable, const char* fallback) {
    const char* listed = std::getenv(variable);
    std::vector<std::string> items;
    std::istringstream list{listed ? listed : fallback};
    for (std::string item; std::getline(list, item, PATH_SEPARATOR);) {
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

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
        case 'f': messagesFile_ = argument; return;
        case libraryOptionX: return ParserApp::processOption('x', argument);
        case 'c': catalogs_.push_back(argument); break;
        case 'D': searchDirectories_.push_back(argument); break;
        case 'R': restrictFileReading_ = true; break;
        default: break;
    }
    ParserApp::processOption(option, argument);
}

// The library has put its own handler of a failed allocation in place by now, and its own message stream.
int MireloApp::init(int argc, AppChar** argv) {
    std::set_new_handler(endForLackOfMemory);
    const int status = ParserApp::init(argc, argv);
    setMessageStream(new MessageStream{STDERR_FILENO, codingSystem(), host_});
    return status;
}

// Before the document is named: with -C, naming it reads catalogs already.
int MireloApp::processArguments(int argc, AppChar** files) {
    if (!openMessages()) return EXIT_FAILURE;
    entityManager() =
        makeEntityManager(inputSettings(), *this, internalCharsetIsDocCharset_, protectedFiles_);
    const int status = ParserApp::processArguments(argc, files);
    return host_.failed() ? EXIT_FAILURE : status;
}

int MireloApp::processSysid(const StringC& systemId) {
    if (settings_.options.comment) options_.eventsWanted.addCommentDecls();
    if (settings_.options.cdata) options_.eventsWanted.addMarkedSections();
    if (encodingRefused_) return EXIT_FAILURE;
    // The parser's storage adds every input as it opens it, but not the files that take the document and the
    // messages. The file of messages is open by now.
    if (settings_.options.writesFiles()) {
        for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO, messagesDescriptor_}) {
            protectedFiles_.addDescriptor(descriptor);
        }
    }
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

bool MireloApp::openMessages() {
    if (!messagesFile_) return true;
    const int descriptor =
        ::open(messagesFile_, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, DEFFILEMODE);
    if (descriptor < 0) {
        message(openFileErrorMessage(), StringMessageArg{convertInput(messagesFile_)},
                ErrnoMessageArg{errno});
        return false;
    }
    messagesDescriptor_ = descriptor;
    setMessageStream(new MessageStream{descriptor, codingSystem(), host_});
    return true;
}

void MireloApp::setOutputOption(std::string_view name) {
    constexpr std::string_view negation = "no-";
    const bool value = !name.starts_with(negation);
    if (!value) name.remove_prefix(negation.size());
    if (!settings_.options.set(name, value)) {
        host_.report(MireloAppMessages::unknownOutputOption, host_.decode(std::string{name}));
    }
}

// As the library sets up its own entity manager: the command line first, then the environment.
InputSettings MireloApp::inputSettings() {
    InputSettings settings;
    settings.files.restricted = restrictFileReading_;
    for (const AppChar* directory : searchDirectories_) {
        settings.files.searchDirectories.push_back(convertInput(directory));
    }
    for (const std::string& directory : listIn("SGML_SEARCH_PATH", SGML_SEARCH_PATH_DEFAULT)) {
        settings.files.searchDirectories.push_back(convertInput(directory.c_str()));
    }
    for (const AppChar* catalog : catalogs_) settings.catalogs.push_back(convertInput(catalog));
    settings.requiredCatalogs = catalogs_.size();
    for (const std::string& catalog : listIn("SGML_CATALOG_FILES", SGML_CATALOG_FILES_DEFAULT)) {
        settings.catalogs.push_back(convertInput(catalog.c_str()));
    }
    return settings;
}
