#include "CommandLine.h"

#include <optional>
#include <string_view>

namespace Cli {

namespace {

// Splits "--name=value" so both spellings of an option with a value work.
struct OptionWord {
    std::string_view name;
    std::optional<std::string_view> inlineValue;
};

OptionWord splitOption(std::string_view word)
{
    if (word.starts_with("--")) {
        const auto equals = word.find('=');
        if (equals != std::string_view::npos) return {word.substr(0, equals), word.substr(equals + 1)};
    } else if (word.size() > 2 && word[0] == '-' && word[1] == 'o') {
        return {word.substr(0, 2), word.substr(2)};  // -oFILE, as getopt takes it
    }
    return {word, std::nullopt};
}

class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& arguments) : arguments_(arguments) {}
    bool done() const { return next_ >= arguments_.size(); }
    const std::string& take() { return arguments_[next_++]; }

    std::string valueOf(const OptionWord& option)
    {
        if (option.inlineValue) {
            if (option.inlineValue->empty()) throw UsageError("option " + std::string(option.name) + " needs a value");
            return std::string(*option.inlineValue);
        }
        if (done()) throw UsageError("option " + std::string(option.name) + " needs a value");
        return take();
    }

private:
    const std::vector<std::string>& arguments_;
    std::size_t next_ = 0;
};

void setOnce(std::string& field, std::string value, std::string_view what)
{
    if (!field.empty()) throw UsageError(std::string(what) + " given twice");
    field = std::move(value);
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    ArgumentReader reader(arguments);
    bool optionsEnded = false;
    while (!reader.done()) {
        const std::string& word = reader.take();
        const bool isOption = !optionsEnded && word.size() > 1 && word[0] == '-';
        if (!isOption) {
            if (!line.input.empty()) throw UsageError("more than one input: " + line.input + " and " + word);
            line.input = word;
            continue;
        }
        const OptionWord option = splitOption(word);
        if (option.name == "--") {
            optionsEnded = true;
        } else if ((option.name == "-h" || option.name == "--help") && !option.inlineValue) {
            line.action = CommandLine::Action::Help;
            return line;
        } else if ((option.name == "-V" || option.name == "--version") && !option.inlineValue) {
            line.action = CommandLine::Action::Version;
            return line;
        } else if (option.name == "-o" || option.name == "--output") {
            setOnce(line.output, reader.valueOf(option), "the output is");
        } else if (option.name == "--base-dir") {
            setOnce(line.baseDir, reader.valueOf(option), "the base folder is");
        } else if (option.name == "--confine-images" && !option.inlineValue) {
            line.confineImages = true;
        } else {
            throw UsageError("unknown option " + word);
        }
    }
    if (line.input.empty()) throw UsageError("no input document given");
    if (line.output.empty()) throw UsageError("no output given (-o FILE, or -o - for standard output)");
    return line;
}

}  // namespace Cli
