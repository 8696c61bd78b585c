#pragma once

#include "render/Frame.h"
#include "render/RenderContext.h"

#include <html/HTMLEngine.h>

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace HTML {

// Stage 3: one loop over the enter, exit and text events of the FO iterator. Each event
// resolves the element's properties once (on entry) and goes, by the object's kind, to
// the builder that writes it: blocks, inlines, tables, footnotes or captions (see
// RenderContext). Everything is appended to one buffer.
class Renderer {
public:
    // `wholes`: what the walks see in place of marks, when the document is a part; it must
    // outlive the renderer. `memos`: kept by the caller for the documents it renders in
    // turn; else the renderer's own.
    Renderer(pugi::xml_node root, const HtmlOuptSettings& settings, const WholeElements* wholes = nullptr,
             RenderMemos* memos = nullptr);
    // The whole output document (or the body content when no full document is wanted).
    std::string render();
    // The same in three pieces (head, body content, end), so that nothing large is copied;
    // head and end are empty when no full document is wanted.
    void render(std::string& head, std::string& body, std::string& tail);
    // What the rendered document could not show, once rendered.
    const RenderedFacts& facts() const { return c_.inlines.facts(); }
    // A hint for the output buffer: XHTML is usually about half the size of its FO.
    void expectBytes(std::size_t bytes) { expectedBytes_ = bytes; }

private:
    // Pre-pass: ids, which elements hold blocks, how much text each holds.
    void scan();
    void enter(pugi::xml_node node, FoKind kind);
    void exit();
    void collectAttributes(pugi::xml_node node);
    // 7.31.24: the xml:lang the entered element writes, and the document's language.
    void noteLanguage(Frame& f);
    std::string_view currentLanguage() const;
    void assembleDocument(std::string& head, std::string& tail);

    pugi::xml_node root_;
    WholeElements noWholes_;                 // a document that is no part sees its nodes as they are
    std::unique_ptr<RenderMemos> ownMemos_;  // when the caller keeps none
    RenderContext c_;
    std::vector<ElementFacts> facts_;  // by element order in the walk
    std::vector<FoKind> kinds_;        // of the elements the pre-pass met, for the walk that writes
    std::size_t elementCounter_ = 0;
    std::string language_;  // the document's: the caller's, else the first one given
    std::size_t expectedBytes_ = 0;
};

}  // namespace HTML
