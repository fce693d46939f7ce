// zr740uv-cli: works on data files and images without the window program.
// Each command group adds its entries to the table in commandTable().

#include "command.h"

#include <QCoreApplication>

#include <algorithm>

using namespace zr::cli;

namespace {

QList<Command> commandTable()
{
    QList<Command> table;
    table << fileCommands() << channelCommands() << radioCommands();
    table << csvCommands() << textCommands();
    return table;
}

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
    for (const Command &command : table)
        stream << "  " << synopsis(command).leftJustified(34) << ' ' << command.summary << '\n';
    stream << "\nOptions:\n";
    // Each option once; one that names different files per command says FILE.
    QList<Option> options;
    for (const Command &command : table) {
        for (const Option &option : command.options) {
            auto same = [&](const Option &o) { return o.name == option.name; };
            auto known = std::find_if(options.begin(), options.end(), same);
            if (known == options.end())
                options << option;
            else if (known->valueName != option.valueName)
                known->valueName = QStringLiteral("FILE");
        }
    }
    for (const Option &option : options)
        stream << "  " << optionHelpName(option).leftJustified(24) << ' ' << option.help << '\n';
    stream << "  " << QStringLiteral("-h, --help").leftJustified(24) << " show this help\n\n"
           << "Exit codes: 0 done, 1 a radio transfer that failed, 2 bad usage, 3 a file\n"
              "that cannot be read or written, or that is not a valid data file or image.\n";
}

const Option *findOption(const Command &command, const QString &arg)
{
    for (const Option &option : command.options) {
        if (arg == QStringLiteral("--") + option.name)
            return &option;
        if (!option.shortName.isNull() && arg == QStringLiteral("-") + option.shortName)
            return &option;
    }
    return nullptr;
}

/// Parses the arguments after the command name; false after a usage message.
bool parseArgs(const Command &command, const QStringList &argv, Args &args, bool &help)
{
    bool optionsEnded = false;
    for (qsizetype i = 0; i < argv.size(); ++i) {
        QString arg = argv[i];
        if (optionsEnded || arg.size() < 2 || !arg.startsWith(QLatin1Char('-'))) {
            args.positional << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            help = true;
            return true;
        }
        QString value;
        bool attached = false;
        if (arg.startsWith(QLatin1String("--"))) {
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            if (eq > 0) {
                value = arg.mid(eq + 1);
                arg.truncate(eq);
                attached = true;
            }
        }
        const Option *option = findOption(command, arg);
        if (!option) {
            usageError(QStringLiteral("%1: unknown option %2").arg(command.name, arg));
            return false;
        }
        if (args.has(option->name)) {
            usageError(QStringLiteral("%1: %2 given twice").arg(command.name, arg));
            return false;
        }
        if (option->valueName.isEmpty()) {
            if (attached) {
                usageError(QStringLiteral("%1: %2 takes no value").arg(command.name, arg));
                return false;
            }
        } else if (!attached) {
            if (i + 1 >= argv.size()) {
                usageError(
                    QStringLiteral("%1: %2 needs %3").arg(command.name, arg, option->valueName));
                return false;
            }
            value = argv[++i];
        }
        args.values.insert(option->name, value);
    }
    for (const Option &option : command.options) {
        if (option.required && !args.has(option.name)) {
            usageError(QStringLiteral("%1: missing %2").arg(command.name, optionSynopsis(option)));
            return false;
        }
    }
    if (args.positional.size() != command.positionalCount) {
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
    const QString &name = argv.first();
    if (name == QLatin1String("-h") || name == QLatin1String("--help") ||
        name == QLatin1String("help")) {
        printUsage(out(), table);
        return ExitOk;
    }
    for (const Command &command : table) {
        if (command.name != name)
            continue;
        Args args;
        bool help = false;
        if (!parseArgs(command, argv.mid(1), args, help))
            return ExitUsage;
        if (help) {
            out() << "Usage: zr740uv-cli " << synopsis(command) << "\n  " << command.summary
                  << '\n';
            for (const Option &option : command.options)
                out() << "  " << optionHelpName(option).leftJustified(24) << ' ' << option.help
                      << '\n';
            return ExitOk;
        }
        return command.run(args);
    }
    return usageError(QStringLiteral("unknown command '%1'").arg(name));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int code = run(QCoreApplication::arguments().mid(1));
    out().flush();
    err().flush();
    return code;
}
