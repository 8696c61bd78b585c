#pragma once

#include <pugixml.hpp>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace HTML::mathml {

// Writes a formula as native MathML for EPUB 3: one <math> in the MathML namespace, in the
// default-namespace form whatever prefix the FO gave it, with what the allow-list lets
// through. Elements outside it keep their text (as mrow or mtext) unless they could fetch
// or carry another vocabulary; mfenced becomes the mrow of operators that readers draw.
// The walk uses its own stack, so a formula of any depth costs time linear in its size.
class MathWriter {
public:
    // Appends the formula: `parts` is a math element, or the parts of one side by side.
    // Its alttext is kept, else derived from its text. Returns false, writing nothing, when
    // the formula has neither.
    bool write(const std::vector<pugi::xml_node>& parts, std::string& out);

    // What was left out because it could link, fetch or run, each kind once ("href=",
    // "<mglyph>", "onclick=").
    const std::set<std::string>& dropped() const { return dropped_; }

private:
    void writeContent(const std::vector<pugi::xml_node>& nodes, std::string& out);
    void writeAttributes(pugi::xml_node element, std::string& out);
    void writeToken(pugi::xml_node token, std::string_view name, std::string& out);
    // Text outside a token, or flattened, as one mtext; false, writing nothing, for white space.
    bool writeText(std::string_view text, std::string& out);
    void noteText(std::string_view text);
    bool isMath(pugi::xml_node element) const;

    std::string_view namespace_;  // the formula's own namespace, MathML's or the one math was found in
    std::string text_;            // the formula's text, for a derived alttext
    std::set<std::string> dropped_;
};

}  // namespace HTML::mathml
