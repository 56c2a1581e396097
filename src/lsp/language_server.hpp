#pragma once
// The language server: requests in, answers and notifications out, as JSON.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lsp/reference_docs.hpp"
#include "lsp/workspace.hpp"

namespace dorvan::lsp {

class LanguageServer {
public:
    // The reference is read from `dataDir` at initialize (empty: none).
    explicit LanguageServer(std::string dataDir);
    // One message in; what goes out in answer, in order.
    std::vector<nlohmann::json> handle(const nlohmann::json& message);
    // A body that did not parse, or a frame that made no sense.
    nlohmann::json malformed() const;
    bool exited() const { return exited_; }
    int exitCode() const { return shutdown_ ? 0 : 1; }
    ReferenceDocs& reference() { return refs_; }

private:
    nlohmann::json dispatch(const std::string& method, const nlohmann::json& params,
                            std::vector<nlohmann::json>& out);
    nlohmann::json initialize(const nlohmann::json& params);
    nlohmann::json hover(const nlohmann::json& params) const;
    nlohmann::json completion(const nlohmann::json& params) const;
    nlohmann::json signatureHelp(const nlohmann::json& params) const;
    nlohmann::json documentSymbol(const nlohmann::json& params) const;
    nlohmann::json definition(const nlohmann::json& params) const;
    nlohmann::json diagnostics(const std::string& uri) const;
    void changed(const nlohmann::json& params);

    std::string dataDir_;
    std::string root_;
    ReferenceDocs refs_;
    Workspace ws_;
    bool initialized_ = false, shutdown_ = false, exited_ = false, scanned_ = false;
};

// `dorvan --lsp`: serves standard input and output until "exit".
int runLanguageServer();

}  // namespace dorvan::lsp
