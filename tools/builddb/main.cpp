// kelmora-builddb: creates the program's database files.
//   kelmora-builddb --client-dir DIR canon CORPUS_DIR OUT.FDB
//   kelmora-builddb --client-dir DIR user OUT.FDB
//   kelmora-builddb --client-dir DIR dictionary DICT_DIR DPD_PACKAGES_DIR OUT.FDB
#include "BuildError.h"
#include "CanonBuilder.h"
#include "CanonCorpus.h"
#include "DictionaryBuilder.h"
#include "UserDbBuilder.h"
#include "fb/FbError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

// Picks the builder by command word and exact argument count, the word itself included, so canon
// with its two paths needs 3. The client library is loaded before the command is looked at.
int run(const QStringList &args, const QString &clientDir)
{
    const auto client = fb::FbClient::load(clientDir);
    const QString command = args.value(0);
    if (command == QLatin1String("canon") && args.size() == 3) {
        QTextStream(stdout) << CanonBuilder::build(client, CanonCorpus::read(args.at(1)), args.at(2)).text();
        return 0;
    }
    if (command == QLatin1String("dictionary") && args.size() == 4) {
        QTextStream(stdout) << DictionaryBuilder::build(client, args.at(1), args.at(2), args.at(3)).text();
        return 0;
    }
    if (command == QLatin1String("user") && args.size() == 2) {
        UserDbBuilder::build(client, args.at(1));
        return 0;
    }
    // Reached by an unknown command, a wrong count or no arguments at all, since value(0) of an
    // empty list is an empty string. main() prints this text and returns 1.
    throw BuildError(QStringLiteral("usage: kelmora-builddb --client-dir DIR (canon CORPUS OUT | user OUT | dictionary DICT DPD OUT)"));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("client-dir"), QStringLiteral("Folder holding the database client library."),
                      QStringLiteral("dir")});
    // Serves only the help text; the parser does not enforce positional arguments, so run() checks
    // them.
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("canon | user | dictionary"));
    // Ends the process itself on an unknown option, so the code below sees only options that
    // parsed.
    parser.process(app);
    QTextStream err(stderr);
    QElapsedTimer timer;
    timer.start();
    try {
        const int code = run(parser.positionalArguments(), parser.value(QStringLiteral("client-dir")));
        // Printed only after run() returns, so a build that throws leaves no "built in" line.
        QTextStream(stdout) << parser.positionalArguments().join(QLatin1Char(' ')) << ": built in "
                            << timer.elapsed() << " ms\n";
        return code;
    } catch (const BuildError &e) {
        err << "kelmora-builddb: " << e.text() << '\n';
    } catch (const fb::FbError &e) {
        err << "kelmora-builddb: " << e.text() << '\n';
    }
    // Both handlers fall through to here, so a reported error gives a nonzero exit code.
    return 1;
}
