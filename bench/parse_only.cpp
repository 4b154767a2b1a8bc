// The parser that the converter uses, with a handler that does nothing.
#include "converter/opensp.h"

class ParseOnlyApp final : public OpenSP::ParserApp {
public:
    ParseOnlyApp() : ParserApp{"unicode"} {}

    OpenSP::ErrorCountEventHandler* makeEventHandler() override { return new OpenSP::ErrorCountEventHandler; }
};

int main(int argc, char** argv) {
    ParseOnlyApp app;
    return app.run(argc, argv);
}
