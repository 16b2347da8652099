/*
 * Reads an OFX statement in two passes that must agree. A text scan checks the header, the <OFX>
 * element and its close, and each <STMTTRN> block's amount and date, keeping the line the block
 * starts on and its date; any failure refuses, naming that line. The bytes are then written to a
 * temporary file and handed to libofx, whose transaction callback collects amounts and
 * descriptions in file order. The two lists are joined by position, so their counts must match:
 * line and date come from the scan, cents and description from libofx.
 */
#include "OfxReader.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <libofx/libofx.h>

#include <cmath>

namespace {

// One transaction as the text shows it: where it starts, its date and its amount's text.
struct Found
{
    // One-based line of the <STMTTRN> tag, and the date read from its DTPOSTED.
    int line = 0;
    QDate date;
};

// The value of an element in SGML (<TRNAMT>-5,00) or XML (<TRNAMT>-5,00</TRNAMT>) form.
QString valueOf(const QString& block, const QString& tag)
{
    // The value runs from after the tag and any spaces to the next '<' or line break, so both
    // forms give "-5,00"; a missing tag gives an empty string.
    const QRegularExpression re(QStringLiteral("<%1>\\s*([^<\\r\\n]*)").arg(tag),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(block);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

bool hasElement(const QString& block, const QString& tag)
{
    return block.contains(QStringLiteral("<%1>").arg(tag), Qt::CaseInsensitive);
}

int lineAt(const QString& text, qsizetype position)
{
    // Counts the line breaks before position and adds one: the first character of the third line
    // has two before it, giving 3.
    return int(QStringView(text).left(position).count(u'\n')) + 1;
}

struct Collected
{
    QList<ImportRow> rows;
};

// libofx's transaction callback; user is the Collected registered with the context, and each call
// appends one row.
int onTransaction(const OfxTransactionData data, void* user)
{
    auto* collected = static_cast<Collected*>(user);
    ImportRow row;
    // The amount times 100, rounded to the nearest whole, e.g. -5.00 gives -500; an invalid amount
    // leaves the row's cents as constructed.
    if (data.amount_valid)
        row.cents = std::llround(data.amount * 100.0);
    const QString name = data.name_valid ? ImportText::decode(QByteArray(data.name)).trimmed() : QString();
    const QString memo = data.memo_valid ? ImportText::decode(QByteArray(data.memo)).trimmed() : QString();
    // Banks put the payee in the name and details in the memo; either may be empty.
    if (name.isEmpty())
        row.description = memo;
    else if (memo.isEmpty() || memo == name)
        row.description = name;
    else
        row.description = name + QStringLiteral(" - ") + memo;
    collected->rows.append(row);
    return 0;
}

void quietLibrary()
{
    // Switches off each of libofx's message flags so parsing prints nothing; called before every
    // run.
    ofx_PARSER_msg = false;
    ofx_DEBUG_msg = false;
    ofx_DEBUG1_msg = false;
    ofx_DEBUG2_msg = false;
    ofx_DEBUG3_msg = false;
    ofx_DEBUG4_msg = false;
    ofx_DEBUG5_msg = false;
    ofx_STATUS_msg = false;
    ofx_INFO_msg = false;
    ofx_WARNING_msg = false;
    ofx_ERROR_msg = false;
}

} // namespace

ImportRead OfxReader::read(const QByteArray& bytes)
{
    if (auto binary = ImportText::refuseBinary(bytes))
        return *binary;
    QByteArray content = bytes;
    // libofx looks for the header at the very start.
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);
    // The scan works on decoded text; the header only counts if it appears in the first 4096
    // characters.
    const QString text = ImportText::decode(content);
    const qsizetype ofxStart = text.indexOf(QLatin1String("<OFX>"), 0, Qt::CaseInsensitive);
    if (!text.left(4096).contains(QLatin1String("OFXHEADER"), Qt::CaseInsensitive) || ofxStart < 0)
        return ImportRead::refused(1,
                                   QStringLiteral("this is not an OFX file: it has no OFX header and <OFX> element."));
    if (!text.contains(QLatin1String("</OFX>"), Qt::CaseInsensitive))
        return ImportRead::refused(lineAt(text, text.size()), QStringLiteral("the OFX file ends before </OFX>: it "
                                                                             "was cut short."));

    QList<Found> found;
    static const QRegularExpression start(QStringLiteral("<STMTTRN>"), QRegularExpression::CaseInsensitiveOption);
    auto it = start.globalMatch(text);
    QList<qsizetype> starts;
    while (it.hasNext())
        starts.append(it.next().capturedStart());
    for (qsizetype i = 0; i < starts.size(); ++i) {
        // Each block runs to the next <STMTTRN> or the end of the text and is cut at </STMTTRN>,
        // so valueOf never reads an element of the following transaction.
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        QString block = text.mid(starts[i], end - starts[i]);
        const qsizetype close = block.indexOf(QLatin1String("</STMTTRN>"), 0, Qt::CaseInsensitive);
        if (close >= 0)
            block.truncate(close);
        const int line = lineAt(text, starts[i]);
        const QString amount = valueOf(block, QStringLiteral("TRNAMT"));
        if (!hasElement(block, QStringLiteral("TRNAMT")) || amount.isEmpty())
            return ImportRead::refused(line, QStringLiteral("a transaction without an amount (<TRNAMT>)."));
        // Only checked here, with either '.' or ',' before the decimals; the cents kept are
        // libofx's.
        if (!ImportText::readAmount(amount, QLatin1Char('.')) && !ImportText::readAmount(amount, QLatin1Char(',')))
            return ImportRead::refused(line, QStringLiteral("the amount \"%1\" is not a number.").arg(amount));
        const QString posted = valueOf(block, QStringLiteral("DTPOSTED"));
        if (posted.isEmpty())
            return ImportRead::refused(line, QStringLiteral("a transaction without a date (<DTPOSTED>)."));
        // Only the first eight characters, year, month and day, are read; any time and zone after
        // them are dropped.
        const auto date = ImportText::readDate(posted.left(8), DateOrder::YearMonthDay);
        if (!date)
            return ImportRead::refused(line, QStringLiteral("the date \"%1\" does not exist.").arg(posted));
        found.append({line, *date});
    }

    // libofx reads a file by name.
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/kesenot-import-XXXXXX.ofx"));
    // Flushed so that libofx, opening the file by name, sees every byte; the temporary file is
    // removed when copy goes out of scope.
    if (!copy.open() || copy.write(content) != content.size() || !copy.flush())
        return ImportRead::refused(
            0, QStringLiteral("The statement could not be handed to libofx: %1").arg(copy.errorString()));
    quietLibrary();
    Collected collected;
    LibofxContextPtr context = libofx_get_new_context();
    ofx_set_transaction_cb(context, onTransaction, &collected);
    const QByteArray path = QFile::encodeName(copy.fileName());
    libofx_proc_file(context, path.constData(), OFX);
    libofx_free_context(context);

    if (collected.rows.size() != found.size()) {
        const int line = collected.rows.size() < found.size() ? found[collected.rows.size()].line : 1;
        return ImportRead::refused(line, QStringLiteral("libofx could not read the transaction here: the OFX file is "
                                                        "damaged (it read %1 of %2).")
                                             .arg(collected.rows.size())
                                             .arg(found.size()));
    }
    // Joined by position: the i-th transaction libofx gave takes the i-th scanned line and date.
    ImportRead read;
    for (qsizetype i = 0; i < found.size(); ++i) {
        ImportRow row = collected.rows[i];
        row.line = found[i].line;
        row.date = found[i].date;
        read.rows.append(row);
    }
    return read;
}
