// A radio text loaded and written again by another YAML program, with no
// edit, reads back byte-exact: here the export is loaded with yaml-cpp and
// emitted in the styles other tools write (flow style, every scalar
// double-quoted with its tag, indent 4, sorted keys, numbers respelled
// through binary floating point, JSON), then imported onto the default image
// and onto another one. Texts in the earlier form of the export (plain hex
// addresses, bare None and Off) read as they always did.

#include "textform/textexport.h"
#include "textform/textimport.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <yaml-cpp/yaml.h>

#include <algorithm>

#include "radioimages.h"

using namespace zr;
using namespace zr::textform;
using namespace radioimages;

namespace {

const Language En = Language::English;

/// How a rewriting tool writes a text.
struct Style
{
    const char *name;
    bool flow = false;
    bool quoted = false; ///< every scalar double-quoted, a non-string one with its tag
    int indent = 2;
    bool sorted = false;
    bool floats = false; ///< numbers through binary floating point, as a script's values
    bool json = false;   ///< keys and strings double-quoted, numbers bare, flow style
};

const Style Styles[] = {
    {"block, indent 4", false, false, 4},
    {"flow", true},
    {"every scalar double-quoted", false, true},
    {"sorted keys", false, false, 2, true},
    {"numbers through floats", false, false, 2, false, true},
    {"JSON", true, false, 2, false, true, true},
    {"all of them", true, true, 4, true, true},
};

// What a plain scalar is by the core schema, as the rewriting tool sees it.
enum class Kind { String, Null, Bool, Int, Float };

Kind kindOf(const std::string &text)
{
    static const QRegularExpression isInt(QStringLiteral("\\A(?:[-+]?[0-9]+|0x[0-9a-fA-F]+)\\z"));
    static const QRegularExpression isFloat(
        QStringLiteral("\\A[-+]?(?:\\.[0-9]+|[0-9]+(?:\\.[0-9]*)?)(?:[eE][-+]?[0-9]+)?\\z"));
    const QString t = QString::fromStdString(text);
    if (t == QLatin1String("true") || t == QLatin1String("false"))
        return Kind::Bool;
    if (t.isEmpty() || t == QLatin1String("null") || t == QLatin1String("~"))
        return Kind::Null;
    if (isInt.match(t).hasMatch())
        return Kind::Int;
    if (isFloat.match(t).hasMatch())
        return Kind::Float;
    return Kind::String;
}

void emitScalar(YAML::Emitter &out, const YAML::Node &node, const Style &style, bool key)
{
    const std::string &text = node.Scalar();
    const Kind kind = node.Tag() == "!" ? Kind::String : kindOf(text);
    std::string written = text;
    if (kind == Kind::Int)
        written = std::to_string(std::stoll(text, nullptr, 0));
    if (kind == Kind::Float && style.floats) {
        // The shortest text a double reads back as is not asked for: 17
        // digits, as yaml-cpp writes a double, give the noise of the binary
        // value (145.0125 is 145.01249999999999).
        YAML::Emitter number;
        number << std::stod(text);
        written = number.c_str();
    }
    if (style.json && (kind == Kind::String || key)) {
        out << YAML::DoubleQuoted << written;
    } else if (style.quoted) {
        static const char *const tags[] = {"str", "null", "bool", "int", "float"};
        if (kind != Kind::String)
            out << YAML::SecondaryTag(tags[int(kind)]);
        out << YAML::DoubleQuoted << written;
    } else if (kind == Kind::String) {
        out << YAML::DoubleQuoted << written;
    } else {
        out << written;
    }
}

void emitNode(YAML::Emitter &out, const YAML::Node &node, const Style &style)
{
    if (!node.IsMap()) {
        emitScalar(out, node, style, false);
        return;
    }
    // Sorted by index: assigning a yaml-cpp node assigns what it refers to.
    std::vector<std::pair<YAML::Node, YAML::Node>> pairs;
    for (auto it = node.begin(); it != node.end(); ++it)
        pairs.emplace_back(it->first, it->second);
    std::vector<size_t> order(pairs.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (style.sorted)
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return pairs[a].first.Scalar() < pairs[b].first.Scalar();
        });
    out << (style.flow ? YAML::Flow : YAML::Block) << YAML::BeginMap;
    for (const size_t i : order) {
        out << YAML::Key;
        emitScalar(out, pairs[i].first, style, true);
        out << YAML::Value;
        emitNode(out, pairs[i].second, style);
    }
    out << YAML::EndMap;
}

QByteArray rewritten(const QByteArray &text, const Style &style)
{
    YAML::Emitter out;
    out.SetIndent(size_t(style.indent));
    emitNode(out, YAML::Load(text.toStdString()), style);
    return QByteArray(out.c_str()) + '\n';
}

// The export as the program wrote it before addresses were quoted and every
// On/Off/Yes/No/None word was.
QByteArray earlierForm(const QByteArray &text)
{
    QString t = QString::fromUtf8(text);
    t.replace(QRegularExpression(QStringLiteral("\\n  \"(0x[0-9A-F]{3})\":")),
              QStringLiteral("\n  \\1:"));
    t.replace(QRegularExpression(QStringLiteral(": \"None\"")), QStringLiteral(": None"));
    for (const char *key : {"carrier", "auto_reset_timer"})
        t.replace(QStringLiteral("  %1: \"Off\"").arg(QLatin1String(key)),
                  QStringLiteral("  %1: Off").arg(QLatin1String(key)));
    return t.toUtf8();
}

} // namespace

class TestTextRewrites : public QObject
{
    Q_OBJECT

    QList<MemoryImage> m_images;

    // Imports `text` onto the default image and onto the next image: the
    // image's bytes each time.
    static void readsBack(const QByteArray &text, const MemoryImage &image,
                          const MemoryImage &other)
    {
        for (const MemoryImage &start : {MemoryImage(), other}) {
            MemoryImage target = start;
            const TextImport result = importText(text, target, start.bandLimits(), En);
            QVERIFY2(
                result.ok(),
                qPrintable(result.report(QStringLiteral("rewritten"), En).mid(0, 5).join(u'\n')));
            QCOMPARE(target.bytes(), image.bytes());
        }
    }

private slots:
    void initTestCase()
    {
        QRandomGenerator random(20270103);
        m_images << MemoryImage();
        for (int i = 0; i < 12; ++i)
            m_images << randomImage(random) << plausibleImage(random);
    }

    void rewrittenTextsReadBack_data()
    {
        QTest::addColumn<int>("style");
        for (size_t s = 0; s < std::size(Styles); ++s)
            QTest::newRow(Styles[s].name) << int(s);
    }
    void rewrittenTextsReadBack()
    {
        QFETCH(int, style);
        const Style &s = Styles[style];
        bool noise = false;
        for (qsizetype i = 0; i < m_images.size(); ++i) {
            const QByteArray text = rewritten(exportText(m_images[i]), s);
            noise = noise || text.contains("99999999") || text.contains("00000001");
            readsBack(text, m_images[i], m_images[(i + 1) % m_images.size()]);
            if (QTest::currentTestFailed())
                qWarning("image %lld in style '%s'", static_cast<long long>(i), s.name);
            QVERIFY(!QTest::currentTestFailed());
        }
        // The float style did give numbers with noise in their last digits.
        QCOMPARE(noise, s.floats);
    }

    void textsOfTheEarlierForm()
    {
        for (qsizetype i = 0; i < m_images.size(); ++i) {
            const QByteArray text = exportText(m_images[i]);
            const QByteArray earlier = earlierForm(text);
            QVERIFY(earlier != text);
            readsBack(earlier, m_images[i], m_images[(i + 1) % m_images.size()]);
        }
    }
};

QTEST_GUILESS_MAIN(TestTextRewrites)
#include "tst_textrewrites.moc"
