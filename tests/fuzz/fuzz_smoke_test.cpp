// The fuzz targets inside ./test: a few thousand inputs each, under the sanitizers, made by
// mutating the campaign's seeds (fuzz/corpus/<target>) with a seeded generator. ERP_FUZZ_RUNS
// sets how many; a broken property aborts the test with the target's message.

#include "targets/input_targets.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace erp::fuzz {
namespace {

using Target = int (*)(const std::uint8_t*, std::size_t);

struct FuzzCase {
    const char* name;  // also the seed folder under fuzz/corpus
    Target target;
};

std::vector<QByteArray> seeds(const char* name)
{
    std::vector<QByteArray> found{QByteArray()};
    const QDir dir(QStringLiteral(FUZZ_CORPUS "/%1").arg(QLatin1String(name)));
    for (const QString& file : dir.entryList(QDir::Files)) {
        QFile f(dir.filePath(file));
        if (f.open(QIODevice::ReadOnly))
            found.push_back(f.readAll());
    }
    return found;
}

// One mutation of a seed: bytes flipped, inserted, deleted or repeated; some interesting bytes.
QByteArray mutate(QByteArray input, std::mt19937_64& random)
{
    static const char interesting[] = {'\0', '\n', '\r', '=', ';', '#', '%', '_', '\\', '\'', '"', '-', ',', '.', '@',
                                       '+', '9', ' ', char(0xC3), char(0xA7), char(0xFF)};
    std::uniform_int_distribution<int> what(0, 5);
    const int steps = 1 + int(random() % 8);
    for (int k = 0; k < steps; ++k) {
        const qsizetype at = input.isEmpty() ? 0 : qsizetype(random() % std::uint64_t(input.size() + 1));
        const char byte = random() % 2 ? interesting[random() % sizeof interesting] : char(random());
        switch (what(random)) {
        case 0: input.insert(at, byte); break;
        case 1: if (at < input.size()) input.remove(at, 1); break;
        case 2: if (at < input.size()) input[at] = byte; break;
        case 3: input.insert(at, input.mid(at, qsizetype(random() % 16))); break;
        case 4: input.insert(at, QByteArray(qsizetype(random() % 40), byte)); break;
        default: input.append(byte); break;
        }
    }
    return input.left(4096);
}

class FuzzSmokeTest : public ::testing::TestWithParam<FuzzCase> {};

TEST_P(FuzzSmokeTest, AnyInputIsHandledAndKeepsItsProperty)
{
    const QByteArray runsText = qgetenv("ERP_FUZZ_RUNS");
    const int runs = runsText.isEmpty() ? 3000 : runsText.toInt();
    std::mt19937_64 random(20261218);
    const std::vector<QByteArray> corpus = seeds(GetParam().name);
    for (const QByteArray& seed : corpus)
        GetParam().target(reinterpret_cast<const std::uint8_t*>(seed.constData()), std::size_t(seed.size()));
    QByteArray input;
    for (int k = 0; k < runs; ++k) {
        input = k % 4 == 0 ? mutate(corpus[random() % corpus.size()], random) : mutate(input, random);
        GetParam().target(reinterpret_cast<const std::uint8_t*>(input.constData()), std::size_t(input.size()));
    }
}

const FuzzCase kTargets[] = {
    {"connection_block", connectionBlock}, {"settings_file", settingsFile}, {"lookup_search", lookupSearch},
    {"num_edit_text", numEditText},         {"bank_fields", bankFields},       {"mime_message", mimeMessage},
};

INSTANTIATE_TEST_SUITE_P(Targets, FuzzSmokeTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::fuzz
