/*
 * Turns the argument words into a CommandLine, or throws UsageError with a message fit for the
 * user. The loop takes one word at a time, splits off an attached value, and lets the reader fetch
 * the next word when an option needs one. Values are checked and converted as they are met, while
 * rules that involve several options wait until all words are read, so options may come in any
 * order. Help and version requests return at once and skip those final rules.
 */
#include "CommandLine.h"

#include <core/Exception.h>
#include <core/String.h>
#include <core/XmlSpace.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace Cli {

namespace {

// Splits "--name=value" and "-oFILE", so both spellings of an option with a value work.
struct OptionWord {
    // Both views point into the argument word, which must outlive this object.
    std::string_view name;
    // Absent and empty differ: "--cover" has no inline value, while "--cover=" has an empty one,
    // which valueOf refuses.
    std::optional<std::string_view> inlineValue;
};

// Long options split at the first equals sign, so a value may contain more of them. Of the short
// options only -o, -d and -j take an attached value: "-j4" gives "-j" and "4". Other words stay
// whole, so "-vV" matches no option.
OptionWord splitOption(std::string_view word)
{
    if (word.starts_with("--")) {
        const auto equals = word.find('=');
        if (equals != std::string_view::npos) return {word.substr(0, equals), word.substr(equals + 1)};
    } else if (word.size() > 2 && (word[1] == 'o' || word[1] == 'd' || word[1] == 'j')) {
        return {word.substr(0, 2), word.substr(2)};
    }
    return {word, std::nullopt};
}

// Keeps a reference to the arguments and a position in them, so the vector must outlive the reader
// and stay unchanged.
class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& arguments) : arguments_(arguments) {}
    bool done() const { return next_ >= arguments_.size(); }
    // Call only when done() is false, as the index is not checked.
    const std::string& take() { return arguments_[next_++]; }

    // An attached value wins; otherwise the next word is consumed, whatever it looks like. That
    // lets "-o -" name standard output, but it also means "-o --check" takes "--check" as the file
    // name.
    std::string valueOf(const OptionWord& option)
    {
        // An empty value ("--cover=", --cover "") would silently mean "not given".
        if (option.inlineValue ? option.inlineValue->empty() : done() || arguments_[next_].empty())
            throw UsageError("option " + std::string(option.name) + " needs a value");
        return option.inlineValue ? std::string(*option.inlineValue) : take();
    }

private:
    const std::vector<std::string>& arguments_;
    std::size_t next_ = 0;
};

// An empty field counts as not yet set. This works because valueOf never returns an empty value.
void setOnce(std::string& field, std::string value, std::string_view what)
{
    if (!field.empty()) throw UsageError(std::string(what) + " given twice");
    field = std::move(value);
}

// A metadata value goes into the book as text: it must be UTF-8 and hold more than white space.
std::string textValue(const OptionWord& option, std::string value)
{
    const std::string name(option.name);
    if (Core::isXmlSpaceOnly(value)) throw UsageError("option " + name + " needs a value");
    Core::String text;
    try {
        // The conversion serves only to check the value and to look at its UTF-16 units; the
        // original bytes are returned.
        text = Core::String::fromUtf8(value);
    } catch (const Core::FormatException&) {
        throw UsageError("the value of " + name + " is not UTF-8 text");
    }
    // What XML 1.0 cannot hold would fail the conversion later, as if the document were at fault.
    for (const char16_t unit : text.str())
        if ((unit < 0x20 && unit != '\t' && unit != '\n' && unit != '\r') || unit == 0xFFFE || unit == 0xFFFF)
            throw UsageError("the value of " + name + " holds a control character, which a book cannot hold");
    return value;
}

// The options that set one piece of the book's metadata, and where each goes.
std::string* metadataField(CommandLine& line, std::string_view name)
{
    // The pointer leads into the caller's line. A null result tells the parser that the name is no
    // metadata option.
    if (name == "--title") return &line.title;
    if (name == "--author") return &line.author;
    if (name == "--language") return &line.language;
    if (name == "--identifier") return &line.identifier;
    if (name == "--publisher") return &line.publisher;
    if (name == "--date") return &line.date;
    return nullptr;
}

// from_chars skips no white space and takes no sign here, and the end test refuses trailing
// characters, so " 4", "+4" and "4x" all fail, as does a number too large for unsigned. Zero is
// refused because it marks a missing -j in the command line.
unsigned jobCount(const std::string& text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0)
        throw UsageError("-j needs a whole number of at least 1, not \"" + text + "\"");
    return value;
}

int epubVersion(const std::string& text)
{
    if (text == "2") return 2;
    if (text == "3") return 3;
    throw UsageError("--epub-version is 2 or 3, not \"" + text + "\"");
}

// Parsed as strictly as the job count, except that 0 is a valid answer here.
unsigned threadCount(const std::string& text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw UsageError("--threads needs a whole number (0 for every core), not \"" + text + "\"");
    return value;
}

// "2147483648", "512M", "4G": bytes, or a whole number of KiB, MiB, GiB or TiB.
std::uint64_t sizeValue(const std::string& text)
{
    std::uint64_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    const std::string_view unit(stop, static_cast<std::size_t>(end - stop));
    static constexpr std::string_view kUnits = "KMGT";
    // The power of 1024: no unit gives 0, K gives 1, M gives 2. For an unknown letter find returns
    // npos, and adding 1 wraps it to 0, which the next line tells apart from a missing unit.
    // Longer units such as "MB" also give 0 and are refused.
    const std::size_t power = unit.empty() ? 0 : unit.size() == 1 ? kUnits.find(unit[0]) + 1 : 0;
    const bool known = unit.empty() || power != 0;
    // Tested before the shift, which would silently drop high bits. For G the shift is 30, so the
    // largest value allowed is 17179869183.
    const bool fits = power == 0 || value <= (UINT64_MAX >> (10 * power));
    if (error != std::errc() || !known || !fits || value == 0)
        throw UsageError("--max-input-size needs a size such as 4G, 512M or 1000000, not \"" + text + "\"");
    // For "512M" this is 512 shifted by 20, or 536870912 bytes.
    return value << (10 * power);
}

// Rules that need the whole command line. The batch branch returns early, so the checks after it
// concern a single book only.
void checkComplete(const CommandLine& line)
{
    if (line.inputs.empty()) throw UsageError("no input document given");
    if (line.isBatch()) {
        if (!line.output.empty()) throw UsageError("-o and -d exclude each other");
        for (const std::string& input : line.inputs)
            if (input == "-") throw UsageError("standard input cannot be part of a batch");
        return;
    }
    if (line.output.empty()) throw UsageError("no output given (-o FILE, or -o - for standard output)");
    if (line.output == "-" && line.check) throw UsageError("--check needs a book file, not standard output");
    if (line.inputs.size() > 1)
        throw UsageError("more than one input (" + line.inputs[0] + ", " + line.inputs[1] + "): use -d OUTDIR");
    // A job count of 0 can only mean that -j was absent, since jobCount refuses it.
    if (line.jobs != 0) throw UsageError("-j applies to a batch (-d OUTDIR) only");
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    ArgumentReader reader(arguments);
    // Set by a lone "--"; each later word is an input, even one that begins with a dash.
    bool optionsEnded = false;
    while (!reader.done()) {
        const std::string& word = reader.take();
        // A single "-" is too short to be an option and so becomes an input, which stands for
        // standard input.
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            line.inputs.push_back(word);
            continue;
        }
        const OptionWord option = splitOption(word);
        // Options without a value require this, so that "--check=yes" falls through to the unknown
        // option error instead of being taken as "--check".
        const bool takesNoValue = !option.inlineValue;
        if (option.name == "--" && takesNoValue) {
            optionsEnded = true;
        } else if ((option.name == "-h" || option.name == "--help") && takesNoValue) {
            line.action = CommandLine::Action::Help;
            // Returns before checkComplete, so that help works with no input or output named.
            // Words after this one are not looked at, but an error in an earlier word has already
            // been thrown.
            return line;
        } else if ((option.name == "-V" || option.name == "--version") && takesNoValue) {
            line.action = CommandLine::Action::Version;
            return line;
        } else if (option.name == "-o" || option.name == "--output") {
            setOnce(line.output, reader.valueOf(option), "the output is");
        } else if (option.name == "-d" || option.name == "--output-dir") {
            setOnce(line.outputFolder, reader.valueOf(option), "the output folder is");
        } else if (option.name == "-j" || option.name == "--jobs") {
            // Unlike the options that go through setOnce, a repeated -j is accepted and the last
            // one counts.
            line.jobs = jobCount(reader.valueOf(option));
        } else if (option.name == "--threads") {
            line.threads = threadCount(reader.valueOf(option));
        } else if (option.name == "--base-dir") {
            setOnce(line.baseDir, reader.valueOf(option), "the base folder is");
        } else if (option.name == "--max-input-size") {
            line.maxInputBytes = sizeValue(reader.valueOf(option));
        } else if (option.name == "--confine-images" && takesNoValue) {
            line.confineImages = true;
        } else if (option.name == "--check" && takesNoValue) {
            line.check = true;
        } else if ((option.name == "-v" || option.name == "--verbose") && takesNoValue) {
            line.verbose = true;
        } else if (option.name == "--cover") {
            setOnce(line.coverImage, reader.valueOf(option), "the cover is");
        } else if (option.name == "--epub-version") {
            line.epubVersion = epubVersion(reader.valueOf(option));
        } else if (option.name == "--css") {
            setOnce(line.stylesheet, reader.valueOf(option), "the stylesheet is");
        } else if (std::string* field = metadataField(line, option.name)) {
            // The option's own name goes into the message, as in "--title is given twice".
            setOnce(*field, textValue(option, reader.valueOf(option)), std::string(option.name) + " is");
        } else {
            throw UsageError("unknown option " + word);
        }
    }
    checkComplete(line);
    return line;
}

}  // namespace Cli
