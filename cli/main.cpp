// zr740uv-cli: works on data files and images without the window program.
// Each command group adds its entries to the table in commandTable().

#include "command.h"

#include "app/buildinfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>

using namespace zr::cli;

namespace {

// The table is built on each call. Its order is the order of the usage listing, and run() takes
// the first entry whose name matches, so a later entry with a name already used would be listed
// but not run.
QList<Command> commandTable()
{
    QList<Command> table;
    table << fileCommands() << channelCommands() << radioCommands();
    table << csvCommands() << textCommands() << diffCommands();
    return table;
}

// The short name wins when there is one, and brackets mark an option that may be left out: a
// required option o/output with value FILE gives "-o FILE", an optional flag without a short name
// gives "[--name]".
QString optionSynopsis(const Option &option)
{
    QString text = option.shortName.isNull() ? QStringLiteral("--") + option.name
                                             : QStringLiteral("-") + option.shortName;
    if (!option.valueName.isEmpty())
        text += QLatin1Char(' ') + option.valueName;
    return option.required ? text : QLatin1Char('[') + text + QLatin1Char(']');
}

QString synopsis(const Command &command)
{
    QStringList parts{command.name};
    if (!command.arguments.isEmpty())
        parts << command.arguments;
    for (const Option &option : command.options)
        parts << optionSynopsis(option);
    return parts.join(QLatin1Char(' '));
}

// Unlike optionSynopsis() this shows both names, as in "-o, --output FILE", and leaves out whether
// the option is required.
QString optionHelpName(const Option &option)
{
    QString text = option.shortName.isNull()
                       ? QStringLiteral("--") + option.name
                       : QStringLiteral("-%1, --%2").arg(option.shortName).arg(option.name);
    if (!option.valueName.isEmpty())
        text += QLatin1Char(' ') + option.valueName;
    return text;
}

void printUsage(QTextStream &stream, const QList<Command> &table)
{
    stream << "Usage: zr740uv-cli COMMAND [ARGUMENTS]\n"
              "Works on ZR740 UV data files (*.dat) and raw 4096-byte memory images.\n\n"
              "Commands:\n";
    // leftJustified() pads but does not cut, so a synopsis over 34 characters pushes its summary
    // to the right; the separate space keeps the two apart even then.
    for (const Command &command : table)
        stream << "  " << synopsis(command).leftJustified(34) << ' ' << command.summary << '\n';
    stream << "\nOptions:\n";
    // Each option once; one that names different files per command says FILE.
    QList<Option> options;
    for (const Command &command : table) {
        for (const Option &option : command.options) {
            auto same = [&](const Option &o) { return o.name == option.name; };
            // Options are matched by long name alone, so the short name and help text listed are
            // those of the first command in the table that has the option.
            auto known = std::find_if(options.begin(), options.end(), same);
            if (known == options.end())
                options << option;
            else if (known->valueName != option.valueName)
                known->valueName = QStringLiteral("FILE");
        }
    }
    for (const Option &option : options)
        stream << "  " << optionHelpName(option).leftJustified(24) << ' ' << option.help << '\n';
    stream << "  " << QStringLiteral("-h, --help").leftJustified(24) << " show this help\n"
           << "  " << QStringLiteral("--version").leftJustified(24)
           << " show the version (before a command)\n\n"
           << "Exit codes: 0 done, 1 a radio transfer that failed, 2 bad usage, 3 a file\n"
              "that cannot be read or written, or that is not a valid data file or image,\n"
              "4 (diff) the images differ.\n";
}

/// Parses the arguments after the command name; false after a usage message.
bool parseArgs(const Command &command, const QStringList &argv, Args &args, bool &help)
{
    // This parser knows only the options of one command, plus help. Its default mode lets options
    // and positional arguments come in any order.
    QCommandLineParser parser;
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("show this help"));
    parser.addOption(helpOption);
    for (const Option &option : command.options) {
        QStringList names;
        if (!option.shortName.isNull())
            names << QString(option.shortName);
        names << option.name;
        parser.addOption(QCommandLineOption(names, option.help, option.valueName));
    }
    // parse() skips the first element as the program name, so a name is put in front; without it
    // the command's first argument would be lost.
    if (!parser.parse(QStringList{QStringLiteral("zr740uv-cli")} + argv)) {
        usageError(QStringLiteral("%1: %2").arg(command.name, parser.errorText()));
        return false;
    }
    // Help is answered before the checks for required options and argument counts, so it works
    // with nothing else given. The caller must then not use args, which is still unfilled.
    if (parser.isSet(helpOption)) {
        help = true;
        return true;
    }
    // Each option as often as it was given, under whichever of its names.
    const QStringList given = parser.optionNames();
    for (const Option &option : command.options) {
        // optionNames() holds one entry per occurrence, spelled as typed, so both names are
        // counted: "-o a --output b" gives 1 + 1 = 2.
        qsizetype count = given.count(option.name);
        if (!option.shortName.isNull())
            count += given.count(QString(option.shortName));
        if (count == 0)
            continue;
        if (count > 1 && !option.repeatable) {
            usageError(QStringLiteral("%1: --%2 given twice").arg(command.name, option.name));
            return false;
        }
        // Values are stored under the long name whichever name was typed. A flag has no values, so
        // it gets one empty string per occurrence and the list length still tells how often it was
        // given.
        args.values.insert(option.name, option.valueName.isEmpty() ? QStringList(count, QString())
                                                                   : parser.values(option.name));
    }
    for (const Option &option : command.options) {
        if (option.required && !args.has(option.name)) {
            usageError(QStringLiteral("%1: missing %2").arg(command.name, optionSynopsis(option)));
            return false;
        }
    }
    args.positional = parser.positionalArguments();
    // With positionalCount 1 and optionalPositional 1, one or two arguments pass, while none or
    // three are refused.
    if (args.positional.size() < command.positionalCount ||
        args.positional.size() > command.positionalCount + command.optionalPositional) {
        usageError(QStringLiteral("%1: expected %2").arg(command.name, synopsis(command)));
        return false;
    }
    return true;
}

int run(const QStringList &argv)
{
    const QList<Command> table = commandTable();
    if (argv.isEmpty()) {
        printUsage(err(), table);
        return ExitUsage;
    }
    // Options before the command are the tool's own; everything from the
    // command on is the command's.
    QCommandLineParser parser;
    // Parsing of options ends at the first positional word, the command name. Otherwise this
    // parser would reject the command's own options as unknown.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("show this help"));
    const QCommandLineOption versionOption(QStringLiteral("version"),
                                           QStringLiteral("show the version"));
    parser.addOptions({helpOption, versionOption});
    if (!parser.parse(QStringList{QStringLiteral("zr740uv-cli")} + argv))
        return usageError(parser.errorText());
    // Help is tested first, so it wins when --version is given too.
    if (parser.isSet(helpOption)) {
        printUsage(out(), table);
        return ExitOk;
    }
    if (parser.isSet(versionOption)) {
        out() << "zr740uv-cli " << zr::ProgramVersion << '\n';
        return ExitOk;
    }
    const QStringList words = parser.positionalArguments();
    if (words.isEmpty()) {
        printUsage(err(), table);
        return ExitUsage;
    }
    const QString &name = words.first();
    // Handled ahead of the table, so "help" cannot serve as a command name; words after it are
    // ignored.
    if (name == QLatin1String("help")) {
        printUsage(out(), table);
        return ExitOk;
    }
    for (const Command &command : table) {
        if (command.name != name)
            continue;
        Args args;
        bool help = false;
        // parseArgs() has already printed the reason, so only the exit code is left to return.
        if (!parseArgs(command, words.mid(1), args, help))
            return ExitUsage;
        if (help) {
            out() << "Usage: zr740uv-cli " << synopsis(command) << "\n  " << command.summary
                  << '\n';
            for (const Option &option : command.options)
                out() << "  " << optionHelpName(option).leftJustified(24) << ' ' << option.help
                      << '\n';
            return ExitOk;
        }
        // The command's result becomes the exit code of the process.
        return command.run(args);
    }
    return usageError(QStringLiteral("unknown command '%1'").arg(name));
}

} // namespace

int main(int argc, char *argv[])
{
    // The application object must exist before arguments() is called.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(zr::ProgramVersion));
    // run() expects the arguments without the program name, hence mid(1).
    const int code = run(QCoreApplication::arguments().mid(1));
    // Both streams are flushed after run() has returned, on every path through it, so buffered
    // text is written before the process ends.
    out().flush();
    err().flush();
    return code;
}
