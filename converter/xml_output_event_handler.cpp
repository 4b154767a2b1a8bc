// Routes each event to the class that renders it.
#include "converter/xml_output_event_handler.h"

#include <exception>
#include <utility>

#include "converter/messages.h"
#include "converter/prolog.h"
#include "converter/subdocument_inputs.h"

namespace OpenSP {
namespace {

namespace Messages = XmlOutputHandlerMessages;

// Expanded entities have no declaration file to include.
OutputOptionSet effective(OutputOptionSet options) {
    if (options.expandInternal) options.internalDecl = false;
    if (options.expandExternal) options.externalDecl = false;
    return options;
}

bool hasContent(const ElementType& element, ElementDefinition::DeclaredContent content) {
    return element.definition() && element.definition()->declaredContent() == content;
}

Chars targetOf(Chars instruction) {
    return instruction.substr(0, instruction.find_first_of(widen(" \t\r\n")));
}

// XML reserves this name in any letter case.
bool isXmlDeclaration(Chars target) {
    const auto sameLetter = [](Char any, char lower) { return (any | 0x20) == static_cast<Char>(lower); };
    return std::ranges::equal(target, std::string_view{"xml"}, sameLetter);
}

bool isName(Chars target) {
    if (!isXmlName(target) || !isNameCharacter(target[0])) return false;
    return std::ranges::all_of(target, [](Char c) { return isNameCharacter(c) || (c >= '0' && c <= '9'); });
}

// Null for an input that belongs to no entity, such as an SGML declaration from a catalog.
const Entity* entityOf(const InputSource& input) {
    return input.currentLocation().origin()->entity();
}

}  // namespace

XmlOutputEventHandler::XmlOutputEventHandler(const OutputSettings& settings,
                                             std::unique_ptr<OutputFile> document,
                                             ProtectedFiles& protectedFiles, Host& host)
    : host_{host},
      locationScope_{host.app()},
      protectedFiles_{protectedFiles},
      options_{effective(settings.options)},
      document_{std::move(document)},
      encoding_{*host.app().outputCodingSystem()},
      filter_{encoding_, host},
      names_{options_, encoding_, host},
      cdataSections_{out_, encoding_},
      entityFiles_{
          OutputDirectory{settings.entityOutputLocation, settings.isUtf8 ? Chars{} : settings.encodingName,
                          options_, protectedFiles, host},
          options_, host},
      references_{out_, entityFiles_, host},
      startTags_{out_, options_, names_, filter_, references_, host.app()} {
    if (settings.dtdLocation) dtdLocation_ = filter_.legal(host.decode(*settings.dtdLocation), {});
    out_.writeXmlDeclaration(settings.encodingName) << recordEnd;
}

XmlOutputEventHandler::~XmlOutputEventHandler() {
    bool failed = std::uncaught_exceptions() > 0;
    if (failed) entityFiles_.abandon();
    try {
        references_.cutShort();
    } catch (const FatalProblem&) {
        failed = true;
        entityFiles_.abandon();
        references_.cutShort();
    }
    if (!failed) out_ << recordEnd;
    document_->write(out_.chars());
    if (failed) {
        host_.noteFailure();
        return;
    }
    // A failed write ends the run, like the other fatal problems, wherever it came: also in the last batch of
    // the document, which no later batch would have checked, and in what is still buffered.
    document_->flush();
    try {
        if (host_.writeFailed()) throw FatalProblem{};
        entityFiles_.write();
    } catch (const FatalProblem&) {
        host_.noteFailure();
        entityFiles_.abandon();
    }
}

void XmlOutputEventHandler::message(MessageEvent* event) {
    host_.app().dispatchMessage(event->message());
    ErrorCountEventHandler::message(event);
}

void XmlOutputEventHandler::data(DataEvent* event) {
    const std::unique_ptr<Event> owned{event};
    const Chars text = filter_.legal({event->data(), event->dataLength()}, event->location());
    if (cdataMode_) {
        cdataSections_.writeCdataSectionChars(text);
    } else if (event->entity() && !options_.expandInternal) {
        const CharString xml{XmlText{}.writeEscapedChars(text).chars()};
        references_.writeReference(names_.xmlName(view(event->entity()->name())), xml, InternalForm::cdata);
    } else {
        out_.writeEscapedChars(text);
    }

    if (unsigned long serial = 0; !cdataMode_ && event->isRe(serial)) {
        references_.recordEndWritten(event->location().origin().pointer());
    } else {
        references_.dataWritten();
    }
    deliverWhenFull();
}

void XmlOutputEventHandler::startElement(StartElementEvent* event) {
    const std::unique_ptr<Event> owned{event};
    cdataSections_.close();
    startTags_.write(*event, isEmptyElement(*event->elementType()));
    references_.startTagWritten();
    if (options_.cdata && hasContent(*event->elementType(), ElementDefinition::cdata)) cdataMode_ = true;
}

void XmlOutputEventHandler::endElement(EndElementEvent* event) {
    const std::unique_ptr<Event> owned{event};
    leaveCdataMode();
    if (!isEmptyElement(*event->elementType())) out_ << "</" << names_.of(*event->elementType()) << '>';
    references_.endTagWritten();
    deliverWhenFull();
}

void XmlOutputEventHandler::pi(PiEvent* event) {
    const std::unique_ptr<Event> owned{event};
    // With pi-escape, a character reference is one escape among others.
    const Chars data{event->data(), event->dataLength()};
    const Chars text =
        options_.piEscape ? filter_.legal(data, event->location()) : filter_.literal(data, event->location());
    const Chars target = targetOf(text);
    if (isXmlDeclaration(target)) return;

    if (!isName(target)) {
        host_.reportAt(event->location(), Messages::piWithoutName);
    } else if (options_.piEscape) {
        (out_ << "<?").writeEscapedChars(text) << "?>";
    } else if (contains(text, "?>")) {
        host_.reportAt(event->location(), Messages::piHoldsDelimiter);
    } else {
        out_ << "<?" << text << "?>";
    }
}

void XmlOutputEventHandler::sdataEntity(SdataEntityEvent* event) {
    const std::unique_ptr<Event> owned{event};
    host_.app().setNextLocation(event->location());
    const CharString name{names_.xmlName(view(event->entity()->name()))};
    const bool asPi = options_.sdataAsPis;

    XmlText xml;
    if (asPi) xml << "<?sdataEntity " << name << ' ';
    xml.writeEscapedChars(filter_.legal({event->data(), event->dataLength()}, event->location()),
                          {.apostrophes = asPi && !options_.expandInternal});
    if (asPi) xml << " ?>";

    if (options_.expandInternal) {
        out_ << xml.chars();
    } else {
        references_.writeReference(name, xml.chars(), asPi ? InternalForm::sdataPi : InternalForm::sdata);
    }
    references_.dataWritten();
}

void XmlOutputEventHandler::externalDataEntity(ExternalDataEntityEvent* event) {
    const std::unique_ptr<Event> owned{event};
    host_.fail(Messages::externalDataEntityReference, view(event->entity()->name()));
}

void XmlOutputEventHandler::subdocEntity(SubdocEntityEvent* event) {
    const std::unique_ptr<Event> owned{event};
    host_.app().setNextLocation(event->location());
    if (options_.expandExternal) return parseSubdocument(*event);
    // A reference leaves the subdocument to a later conversion, whose inputs are inputs of this one too.
    readSubdocumentInputs(*event, protectedFiles_, host_);
    out_.writeEntityRef(names_.xmlName(view(event->entity()->name())));
    references_.dataWritten();
}

void XmlOutputEventHandler::startDtd(StartDtdEvent* event) {
    inDtd_ = true;
    delete event;
}

void XmlOutputEventHandler::endDtd(EndDtdEvent* event) {
    inDtd_ = false;
    delete event;
}

// The entities of a link process declaration are no more content than those of a DTD.
void XmlOutputEventHandler::startLpd(StartLpdEvent* event) {
    inDtd_ = true;
    delete event;
}

void XmlOutputEventHandler::endLpd(EndLpdEvent* event) {
    inDtd_ = false;
    delete event;
}

void XmlOutputEventHandler::endProlog(EndPrologEvent* event) {
    const std::unique_ptr<Event> owned{event};
    // The parser's storage has added what it opened; these are what it may yet read, here or elsewhere.
    if (options_.writesFiles()) protectedFiles_.addDeclarationsOf(event->dtd());

    // A subdocument has a prolog too, for which XML has no place.
    if (std::exchange(prologWritten_, true)) return;
    entityFiles_.chooseDeclarationFiles();
    Prolog{out_, event->dtd(), dtdLocation_, options_, names_, filter_, encoding_, protectedFiles_, host_}
        .write(entityFiles_);
}

void XmlOutputEventHandler::sgmlDecl(SgmlDeclEvent* event) {
    const std::unique_ptr<Event> owned{event};
    names_.useSyntax(event->instanceSyntax());
}

void XmlOutputEventHandler::commentDecl(CommentDeclEvent* event) {
    const std::unique_ptr<Event> owned{event};
    if (inDtd_ || !options_.comment) return;
    std::optional<CharString> text;
    for (MarkupIter item{event->markup()}; item.valid(); item.advance()) {
        if (item.type() != Markup::comment) continue;
        if (!text) text.emplace();
        *text += Chars{item.charsPointer(), item.charsLength()};
    }
    if (text) out_.writeComment(filter_.literal(*text, event->location()));
}

void XmlOutputEventHandler::markedSectionStart(MarkedSectionStartEvent* event) {
    if (options_.cdata && event->status() == MarkedSectionEvent::cdata) cdataMode_ = true;
    delete event;
}

void XmlOutputEventHandler::markedSectionEnd(MarkedSectionEndEvent* event) {
    if (event->status() == MarkedSectionEvent::cdata) leaveCdataMode();
    delete event;
}

void XmlOutputEventHandler::entityDefaulted(EntityDefaultedEvent* event) {
    const std::unique_ptr<Event> owned{event};
    const StringC* systemId = event->entity().systemIdPointer();
    if (options_.reportEntities && systemId) {
        (out_ << "<?entityResolved ").writePiChars(filter_.literal(view(*systemId), event->location()))
            << " ?>";
    }
}

void XmlOutputEventHandler::inputOpened(InputSource* input) try {
    if (inDtd_) return;
    const Entity* entity = entityOf(*input);
    if (isReported(entity)) writeInputOpened(entity, input->currentLocation());
    if (isLeftAsReference(entity)) {
        references_.entityOpened(*entity, names_.xmlName(view(entity->name())),
                                 *input->currentLocation().origin());
    }
} catch (const FatalProblem&) {
    // The parser takes charge of an input only after telling us of it.
    delete input;
    throw;
}

void XmlOutputEventHandler::inputClosed(InputSource* input) try {
    if (inDtd_) return;
    const Entity* entity = entityOf(*input);
    if (isLeftAsReference(entity)) references_.entityClosed();
    if (isReported(entity)) out_ << "<?inputClosed ?>";
} catch (const FatalProblem&) {
    // The parser lets go of an input only once we have returned; the entity's file may have been refused.
    delete input;
    throw;
}

bool XmlOutputEventHandler::isEmptyElement(const ElementType& element) const {
    return options_.empty && hasContent(element, ElementDefinition::empty);
}

bool XmlOutputEventHandler::isReported(const Entity* entity) const {
    return options_.reportInputSources && (!entity || entity->asExternalEntity());
}

bool XmlOutputEventHandler::isLeftAsReference(const Entity* entity) const {
    // Parameter entities only ever supply parts of declarations.
    if (!entity || entity->declType() != EntityDecl::generalEntity) return false;
    if (entity->asExternalEntity()) return !options_.expandExternal;
    if (entity->asInternalEntity()) return !options_.expandInternal;
    host_.fail(Messages::unexpectedEntityType, view(entity->name()));
}

void XmlOutputEventHandler::writeInputOpened(const Entity* entity, const Location& location) {
    const auto writeIdentifier = [&](std::string_view label, const StringC* (Entity::*identifier)() const) {
        const StringC* value = entity ? (entity->*identifier)() : nullptr;
        out_ << ' ' << label << "=\"";
        out_.writePiChars(value ? filter_.literal(view(*value), location) : widen("NULL")) << '"';
    };
    out_ << "<?inputOpened";
    writeIdentifier("effectiveSystemID", &Entity::effectiveSystemIdPointer);
    writeIdentifier("systemID", &Entity::systemIdPointer);
    writeIdentifier("publicID", &Entity::publicIdPointer);
    out_ << " ?>";
}

void XmlOutputEventHandler::parseSubdocument(const SubdocEntityEvent& event) {
    const Chars name = view(event.entity()->name());
    if (++subdocDepth_ > deepestSubdocumentNesting) host_.fail(Messages::subdocsTooDeep, name);

    SgmlParser parser{subdocumentParams(event, host_)};
    const LocationScope locationScope{host_.app()};
    parser.parseAll(*this, cancelPtr());
    --subdocDepth_;
}

void XmlOutputEventHandler::leaveCdataMode() {
    cdataMode_ = false;
    cdataSections_.close();
}

void XmlOutputEventHandler::deliverWhenFull() {
    constexpr size_t batch = 2048;
    if (out_.size() < batch || references_.pending()) return;
    document_->write(out_.chars());
    out_.truncate(0);
    if (host_.writeFailed()) throw FatalProblem{};
}

}  // namespace OpenSP
