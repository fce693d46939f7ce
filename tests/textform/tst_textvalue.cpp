// Values of a radio text as YAML means them: plain scalars by the core
// schema, quoted ones as strings, the core tags honoured and any other
// refused; and numbers read exactly, float noise below a field's unit
// rounded away but nothing coarser.

#include "textform/textvalue.h"

#include <QTest>

using namespace zr::textform;

// Checks how a tag and a scalar's text become a typed value, and how that value becomes a whole
// count of a field's unit. The tag is weighed first: "?" leaves the type to the text, "!" makes it
// a string, and a core tag demands a text that fits it. The unit rows go through both steps,
// resolveScalar and then readUnits. Qt Test runs a slot once per row of its _data function, and
// fetched names and types must match the columns. The metatype declaration lets TextValue::Type be
// a column, so it stands before that use, at global scope.
Q_DECLARE_METATYPE(TextValue::Type)

class TestTextValue : public QObject
{
    Q_OBJECT

private slots:
    void resolved_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextValue::Type>("type");
        QTest::addColumn<QString>("word"); // the key or list word it matches
        const auto row = [](const char *tag, const char *text, TextValue::Type type,
                            const char *word) {
            QTest::addRow("%s %s", tag, text) << QString::fromLatin1(tag) << QString::fromUtf8(text)
                                              << type << QString::fromUtf8(word);
        };
        row("?", "3086", TextValue::Int, "3086");
        // An int's word is its value in plain decimal, whatever base it was written in: 0xC0E is
        // 12 * 256 + 14 = 3086, and octal 6016 is 3072 + 8 + 6, the same number.
        row("?", "0xC0E", TextValue::Int, "3086");
        row("?", "0o6016", TextValue::Int, "3086");
        row("?", "007", TextValue::Int, "7");
        row("?", "-12", TextValue::Int, "-12");
        // A float's word keeps its spelling, trailing zeros and exponent included, unlike an
        // int's.
        row("?", "145.50000", TextValue::Float, "145.50000");
        row("?", "1.45e2", TextValue::Float, "1.45e2");
        row("?", ".5", TextValue::Float, ".5");
        row("?", ".inf", TextValue::Float, ".inf");
        row("?", "true", TextValue::Bool, "true");
        row("?", "FALSE", TextValue::Bool, "FALSE");
        // The older YAML's booleans are words to the core schema.
        row("?", "Off", TextValue::String, "Off");
        row("?", "yes", TextValue::String, "yes");
        row("?", "null", TextValue::Null, "");
        row("?", "~", TextValue::Null, "");
        // Only fixed spellings of null count, so a mixed letter case stays a string.
        row("?", "nULL", TextValue::String, "nULL");
        row("?", "0x", TextValue::String, "0x");
        row("?", "1_000", TextValue::String, "1_000");
        row("?", "12:30", TextValue::String, "12:30");
        row("?", "D023N", TextValue::String, "D023N");
        // "!" is the tag of a quoted scalar, so texts that would be a number, a boolean or null
        // when plain stay strings with their spelling untouched.
        row("!", "0xC0E", TextValue::String, "0xC0E");
        row("!", "true", TextValue::String, "true");
        row("!", "null", TextValue::String, "null");
        row("", "", TextValue::Null, "");
        row("tag:yaml.org,2002:null", "null", TextValue::Null, "");
        row("tag:yaml.org,2002:null", "", TextValue::Null, "");
        row("tag:yaml.org,2002:str", "12", TextValue::String, "12");
        row("tag:yaml.org,2002:int", "0x1F", TextValue::Int, "31");
        row("tag:yaml.org,2002:float", "145.5", TextValue::Float, "145.5");
        // The tag decides over the look of the text: 3 without a tag would be an int.
        row("tag:yaml.org,2002:float", "3", TextValue::Float, "3");
        row("tag:yaml.org,2002:bool", "false", TextValue::Bool, "false");
        // The explicit tag admits the older boolean words that are strings when plain, and the
        // word keeps its letter case.
        row("tag:yaml.org,2002:bool", "Off", TextValue::Bool, "Off");
    }
    void resolved()
    {
        QFETCH(QString, tag);
        QFETCH(QString, text);
        QFETCH(TextValue::Type, type);
        QFETCH(QString, word);
        TagProblem problem;
        const std::optional<TextValue> v = resolveScalar(tag.toStdString(), text, &problem);
        // Stops the row when there is no value, since the lines after it dereference the optional.
        QVERIFY2(v, qPrintable(problem.tag));
        QCOMPARE(v->type, type);
        QCOMPARE(v->word(), word);
    }

    void booleans()
    {
        TagProblem problem;
        QCOMPARE(resolveScalar("?", QStringLiteral("True"), &problem)->boolean, true);
        QCOMPARE(resolveScalar("tag:yaml.org,2002:bool", QStringLiteral("on"), &problem)->boolean,
                 true);
        QCOMPARE(resolveScalar("tag:yaml.org,2002:bool", QStringLiteral("N"), &problem)->boolean,
                 false);
    }

    // A tag other than the core ones, and a text its tag does not take.
    void refused_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("known");
        QTest::newRow("local tag") << "!radio"
                                   << "1"
                                   << "!radio" << false;
        QTest::newRow("other core tag") << "tag:yaml.org,2002:binary"
                                        << "AA=="
                                        << "!!binary" << false;
        QTest::newRow("timestamp") << "tag:yaml.org,2002:timestamp"
                                   << "2001-12-14"
                                   << "!!timestamp" << false;
        QTest::newRow("int of a word") << "tag:yaml.org,2002:int"
                                       << "four"
                                       << "!!int" << true;
        // A regular expression's $ also matches before a last line break, so a pattern ending in
        // it would let this text through.
        QTest::newRow("int with a line end") << "tag:yaml.org,2002:int"
                                             << "4\n"
                                             << "!!int" << true;
        QTest::newRow("float of a word") << "tag:yaml.org,2002:float"
                                         << "x"
                                         << "!!float" << true;
        QTest::newRow("bool of a word") << "tag:yaml.org,2002:bool"
                                        << "maybe"
                                        << "!!bool" << true;
        QTest::newRow("null of a word") << "tag:yaml.org,2002:null"
                                        << "NULL2"
                                        << "!!null" << true;
    }
    void refused()
    {
        QFETCH(QString, tag);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(bool, known);
        TagProblem problem;
        QVERIFY(!resolveScalar(tag.toStdString(), text, &problem));
        // A core tag is reported in its short form, with "!!" for the "tag:yaml.org,2002:" prefix.
        // The known flag tells a text that does not fit its tag (true) from a tag that is not
        // accepted at all (false).
        QCOMPARE(problem.tag, shown);
        QCOMPARE(problem.known, known);
    }

    // A number as a count of the unit 10^-decimals.
    void units_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("read"); // UnitsRead
        QTest::addColumn<qint64>("units");
        const auto ok = [](const char *tag, const char *text, int decimals, qint64 units) {
            QTest::addRow("%s %s /%d", tag, QByteArray(text).replace('\n', "\\n").constData(),
                          decimals)
                << QString::fromLatin1(tag) << QString::fromLatin1(text) << decimals
                << int(UnitsRead::Ok) << units;
        };
        // Takes the expected result as an argument and stores zero units, which units() takes as a
        // sign to compare the result alone.
        const auto no = [](const char *tag, const char *text, int decimals, UnitsRead read) {
            QTest::addRow("%s %s /%d", tag, QByteArray(text).replace('\n', "\\n").constData(),
                          decimals)
                << QString::fromLatin1(tag) << QString::fromLatin1(text) << decimals << int(read)
                << qint64(0);
        };
        ok("?", "145.50000", 5, 14550000);
        ok("?", "145.5", 5, 14550000);
        ok("?", "145", 5, 14500000);
        ok("?", "1.455e2", 5, 14550000);
        // The exponent cancels the scale: 14550000e-5 is 145.5, which is 14550000 units of
        // 0.00001.
        ok("?", "14550000e-5", 5, 14550000);
        // Float noise from a tool's arithmetic, either side of the unit.
        ok("?", "145.53750000000002", 5, 14553750);
        // Noise below the value must round up to the unit; cutting the digits off would give
        // 14553749.
        ok("?", "145.53749999999998", 5, 14553750);
        ok("?", "439.91250000000002", 5, 43991250);
        ok("?", "0.30000000000000004", 1, 3);
        ok("?", "0.50", 1, 5);
        ok("?", "100", 1, 1000);
        ok("?", "100.0", 1, 1000);
        // A plain hex text resolves to an int and so counts as a number, while the same text in
        // quotes is refused further down.
        ok("?", "0x10", 0, 16);
        ok("?", "-4", 0, -4);
        ok("?", "4.0", 0, 4);
        ok("!", "145.125", 5, 14512500);
        ok("!", "145.125\n", 5, 14512500); // a literal block's last line break
        // A zero stays zero under any exponent, so the large one must not make it TooLarge.
        ok("?", "0e99", 0, 0);
        // Finer than the unit: a millionth of it is the most that is noise.
        no("?", "145.537501", 5, UnitsRead::TooFine);
        // The excess is 1e-10, which is 1e-5 of the unit 1e-5 and so ten times the limit of a
        // millionth.
        no("?", "145.5375000001", 5, UnitsRead::TooFine);
        // Here the excess is 1e-12, or 1e-7 of the unit, which is under the limit and is rounded
        // away.
        no("?", "145.537500000001", 5, UnitsRead::Ok);
        no("?", "4.5", 0, UnitsRead::TooFine);
        no("?", "88.55", 1, UnitsRead::TooFine);
        no("?", "1e30", 0, UnitsRead::TooLarge);
        // This would fit in a qint64, so the largest count accepted lies below that type's own
        // range.
        no("?", "1234567890123456789", 0, UnitsRead::TooLarge);
        no("?", ".inf", 0, UnitsRead::NotNumber);
        no("?", ".nan", 0, UnitsRead::NotNumber);
        no("?", "true", 0, UnitsRead::NotNumber);
        no("?", "null", 0, UnitsRead::NotNumber);
        no("!", "145,125", 5, UnitsRead::NotNumber);
        no("!", " 145", 5, UnitsRead::NotNumber);
        // One line break at the end is dropped, a second one is not.
        no("!", "145.125\n\n", 5, UnitsRead::NotNumber);
        no("!", "0x10", 0, UnitsRead::NotNumber);
        no("!", "", 0, UnitsRead::NotNumber);
    }
    void units()
    {
        QFETCH(QString, tag);
        QFETCH(QString, text);
        QFETCH(int, decimals);
        QFETCH(int, read);
        QFETCH(qint64, units);
        TagProblem problem;
        const std::optional<TextValue> v = resolveScalar(tag.toStdString(), text, &problem);
        QVERIFY(v);
        qint64 got = 0;
        QCOMPARE(int(readUnits(*v, decimals, &got)), read);
        // The count is compared only for a row that expects Ok and a nonzero number of units; for
        // the others the result code is the whole check.
        if (read == int(UnitsRead::Ok) && units != 0)
            QCOMPARE(got, units);
    }

    void unitsAsText()
    {
        // The digits after the point are padded to the number of decimals, so the text shows the
        // unit: 14550000 at 5 decimals is 145.50000, not 145.5.
        QCOMPARE(unitsText(14550000, 5), QStringLiteral("145.50000"));
        QCOMPARE(unitsText(5, 1), QStringLiteral("0.5"));
        QCOMPARE(unitsText(0, 2), QStringLiteral("0.00"));
        // The sign is kept apart from the digits: 25 tenths are 2.5, with the minus in front.
        QCOMPARE(unitsText(-25, 1), QStringLiteral("-2.5"));
        QCOMPARE(unitsText(16383, 0), QStringLiteral("16383"));
    }

    // The words the export quotes, whatever their letter case.
    void ambiguousWords()
    {
        for (const char *w :
             {"Yes", "no", "ON", "Off", "True", "false", "y", "N", "null", "~", "None", "NONE"})
            QVERIFY2(isAmbiguousWord(QString::fromLatin1(w)), w);
        // The whole text has to be one of the words: "Nonex" merely starts with one and "Of" is
        // one cut short. The empty text is not ambiguous either, though a plain empty scalar
        // resolves to null.
        for (const char *w : {"High", "Nonex", "Of", "yes!", "", "Wide", "D023N", "0"})
            QVERIFY2(!isAmbiguousWord(QString::fromLatin1(w)), w);
    }
};

QTEST_APPLESS_MAIN(TestTextValue)
#include "tst_textvalue.moc"
