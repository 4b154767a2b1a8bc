// A second parse that writes nothing: its errors belong to the conversion of the subdocument itself.
#include "converter/subdocument_inputs.h"

#include <memory>

namespace OpenSP {
namespace {

class InputCollector final : public EventHandler {
public:
    InputCollector(ProtectedFiles& protectedFiles, const Host& host, int depth)
        : protectedFiles_{protectedFiles}, host_{host}, depth_{depth} {}

    void parse(const SubdocEntityEvent& event) {
        SgmlParser parser{subdocumentParams(event, host_)};
        parser.parseAll(*this);
    }

    void message(MessageEvent* event) override { delete event; }

    // What the parse opens, the parser's storage adds. What is declared may be read when it is converted.
    void endProlog(EndPrologEvent* event) override {
        const std::unique_ptr<Event> owned{event};
        protectedFiles_.addDeclarationsOf(event->dtd());
    }

    void subdocEntity(SubdocEntityEvent* event) override {
        const std::unique_ptr<Event> owned{event};
        if (depth_ == deepestSubdocumentNesting) return;
        InputCollector{protectedFiles_, host_, depth_ + 1}.parse(*event);
    }

private:
    ProtectedFiles& protectedFiles_;
    const Host& host_;
    int depth_;
};

}  // namespace

SgmlParser::Params subdocumentParams(const SubdocEntityEvent& event, const Host& host) {
    SgmlParser::Params params;
    params.entityType = SgmlParser::Params::subdoc;
    params.sysid = event.entity()->externalId().effectiveSystemId();
    params.origin = event.entityOrigin()->copy();
    params.parent = &host.app().parser();
    params.subdocInheritActiveLinkTypes = true;
    params.subdocReferenced = true;
    return params;
}

void readSubdocumentInputs(const SubdocEntityEvent& event, ProtectedFiles& protectedFiles, const Host& host) {
    // The parser would not read the subdocument, so the run must not wait on it.
    const ProtectedFiles::Examining examining{protectedFiles};
    InputCollector{protectedFiles, host, 1}.parse(event);
}

}  // namespace OpenSP
