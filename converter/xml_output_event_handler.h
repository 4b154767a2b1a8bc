// Receives the parser's events for one document and writes their XML rendering.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "converter/cdata_sections.h"
#include "converter/start_tag.h"
#include "converter/xml_chars.h"

namespace OpenSP {

// What the command line says about the output.
struct OutputSettings {
    OutputOptionSet options;
    CharString encodingName;
    bool isUtf8 = true;
    std::string entityOutputLocation;
    std::optional<std::string> dtdLocation;
};

// Owns each event that it receives. Throws FatalProblem through the parser when it cannot go on.
class XmlOutputEventHandler final : public ErrorCountEventHandler {
public:
    XmlOutputEventHandler(const OutputSettings& settings, std::unique_ptr<OutputFile> document,
                          ProtectedFiles& protectedFiles, Host& host);
    ~XmlOutputEventHandler() override;

    void message(MessageEvent* event) override;
    void data(DataEvent* event) override;
    void startElement(StartElementEvent* event) override;
    void endElement(EndElementEvent* event) override;
    void pi(PiEvent* event) override;
    void sdataEntity(SdataEntityEvent* event) override;
    void externalDataEntity(ExternalDataEntityEvent* event) override;
    void subdocEntity(SubdocEntityEvent* event) override;
    void startDtd(StartDtdEvent* event) override;
    void endDtd(EndDtdEvent* event) override;
    void startLpd(StartLpdEvent* event) override;
    void endLpd(EndLpdEvent* event) override;
    void endProlog(EndPrologEvent* event) override;
    void sgmlDecl(SgmlDeclEvent* event) override;
    void commentDecl(CommentDeclEvent* event) override;
    void markedSectionStart(MarkedSectionStartEvent* event) override;
    void markedSectionEnd(MarkedSectionEndEvent* event) override;
    void entityDefaulted(EntityDefaultedEvent* event) override;
    void inputClosed(InputSource* input) override;
    void inputOpened(InputSource* input) override;

private:
    bool isEmptyElement(const ElementType& element) const;
    bool isReported(const Entity* entity) const;
    bool isLeftAsReference(const Entity* entity) const;
    void writeInputOpened(const Entity* entity, const Location& location);
    void parseSubdocument(const SubdocEntityEvent& event);
    void leaveCdataMode();
    void deliverWhenFull();

    Host& host_;
    LocationScope locationScope_;
    ProtectedFiles& protectedFiles_;
    const OutputOptionSet options_;
    std::optional<CharString> dtdLocation_;
    std::unique_ptr<OutputFile> document_;
    XmlText out_;  // What has not been handed to `document_` yet.
    EncodingCheck encoding_;
    CharacterFilter filter_;
    Names names_;
    CdataSections cdataSections_;
    EntityFiles entityFiles_;
    EntityReferences references_;
    StartTagWriter startTags_;
    int subdocDepth_ = 0;
    bool inDtd_ = false;
    bool prologWritten_ = false;
    bool cdataMode_ = false;
};

}  // namespace OpenSP
