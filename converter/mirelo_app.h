// The converter's command line, on top of the parser library's.
#pragma once

#include <unistd.h>

#include "converter/entity_manager.h"
#include "converter/xml_encoding.h"
#include "converter/xml_output_event_handler.h"

class MireloApp final : public OpenSP::ParserApp {
public:
    MireloApp();

    void processOption(AppChar option, const AppChar* argument) override;
    int processArguments(int argc, AppChar** files) override;
    int init(int argc, AppChar** argv) override;
    int processSysid(const OpenSP::StringC& systemId) override;
    OpenSP::ErrorCountEventHandler* makeEventHandler() override;

private:
    void setEncoding(const AppChar* name);
    // The file of -f, or standard error. False when the file cannot be opened, which has been reported.
    bool openMessages();
    void setOutputOption(std::string_view name);
    OpenSP::InputSettings inputSettings();

    std::unique_ptr<OpenSP::XmlEncoding> encoding_;
    bool encodingRefused_ = false;
    OpenSP::OutputSettings settings_;
    std::vector<const AppChar*> catalogs_;
    std::vector<const AppChar*> searchDirectories_;
    bool restrictFileReading_ = false;
    const AppChar* messagesFile_ = nullptr;
    int messagesDescriptor_ = STDERR_FILENO;
    OpenSP::Host host_{*this};
    OpenSP::ProtectedFiles protectedFiles_{host_};
};
