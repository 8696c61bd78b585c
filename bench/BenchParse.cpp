// Parsing the FO: our DOM against pugixml alone, its floor.
#include "BenchBook.h"

#include <xml/Dom.h>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

namespace {

// The document is built and destroyed inside the loop, so freeing the tree is timed too.
// load_buffer copies its input and leaves the shared book unchanged; parse_ws_pcdata keeps the
// text nodes of white space alone.
void BM_PugixmlParse(benchmark::State& state)
{
    const auto& fo = Bench::book();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(fo.data(), fo.size(), pugi::parse_default | pugi::parse_ws_pcdata));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(fo.size()));
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);

// A new parser for each pass, so none starts with an earlier tree.
void BM_DomParse(benchmark::State& state)
{
    const auto& fo = Bench::book();
    for (auto _ : state) {
        auto parser = Core::makeObject<Xml::DomParser>();
        parser->parseMemory(fo);
        benchmark::DoNotOptimize(parser->getDocument()->getRootNode());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(fo.size()));
}
BENCHMARK(BM_DomParse)->Unit(benchmark::kMillisecond);

}  // namespace
