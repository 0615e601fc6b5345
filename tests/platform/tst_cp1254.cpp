#include "platform/cp1254.h"

#include <QTest>

class TestCp1254 : public QObject {
  Q_OBJECT
private slots:
  void everyByteRoundTrips()
  {
    QByteArray all;
    for (int i = 0; i < 256; ++i)
      all.append(char(i));
    bool lossless = false;
    QCOMPARE(vz::cp1254::encode(vz::cp1254::decode(all), &lossless), all);
    QVERIFY(lossless);
  }

  void turkishLetters_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("lower") << QStringLiteral("ğışçöü") << QByteArray("\xF0\xFD\xFE\xE7\xF6\xFC");
    QTest::newRow("upper") << QStringLiteral("ĞİŞÇÖÜ") << QByteArray("\xD0\xDD\xDE\xC7\xD6\xDC");
    QTest::newRow("euro") << QStringLiteral("€") << QByteArray("\x80");
  }
  void turkishLetters()
  {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(vz::cp1254::encode(text), bytes);
    QCOMPARE(vz::cp1254::decode(bytes), text);
  }

  // Plain ASCII is moved many characters at a time, and the end of a text
  // by a run that overlaps the one before: a Turkish letter or a character
  // without a code must be met wherever it stands, in a text of any length
  // (lengths around the runs of eight and sixteen, and a matrix row's),
  // and nothing may be written past the text's end.
  void everyPlaceOfEveryLength_data()
  {
    QTest::addColumn<int>("length");
    for (int length : {1, 7, 8, 9, 11, 15, 16, 17, 23, 24, 31, 32, 33, 1020})
      QTest::newRow(qPrintable(QString::number(length))) << length;
  }
  void everyPlaceOfEveryLength()
  {
    QFETCH(int, length);
    QByteArray ascii(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
      ascii[i] = char('0' + i % 40);
    for (int at = -1; at < length; ++at) {
      // A Turkish letter at `at` (none for -1): decoded and encoded back.
      QByteArray bytes = ascii;
      QString text = QString::fromLatin1(ascii);
      if (at >= 0) {
        bytes[at] = '\xFE';
        text[at] = QChar(0x015F);  // ş
      }
      {
        // Into room that holds another text, which must stay past the end.
        QString room(length + 16, QLatin1Char('y'));
        vz::cp1254::decodeInto(bytes, reinterpret_cast<char16_t *>(room.data()));
        QCOMPARE(room, text + QString(16, QLatin1Char('y')));
      }
      QCOMPARE(vz::cp1254::decode(bytes), text);
      bool lossless = false;
      QCOMPARE(vz::cp1254::encode(text, &lossless), bytes);
      QVERIFY(lossless);
      if (at < 0)
        continue;
      // A character without a code there: reported, and the text around it
      // still encoded.
      text[at] = QChar(0x0416);
      bytes[at] = '?';
      QCOMPARE(vz::cp1254::encode(text, &lossless), bytes);
      QVERIFY2(!lossless, qPrintable(QStringLiteral("missed at %1").arg(at)));
      char out[1024];
      QVERIFY(!vz::cp1254::encodeInto(text, out));
    }
  }

  void unmappableIsReported()
  {
    bool lossless = true;
    QCOMPARE(vz::cp1254::encode(QStringLiteral("a\u0416b"), &lossless), QByteArray("a?b"));
    QVERIFY(!lossless);
    QVERIFY(!vz::cp1254::canEncode(QStringLiteral("\u0416")));
    QVERIFY(vz::cp1254::canEncode(QStringLiteral("Şeker")));
  }
};

QTEST_GUILESS_MAIN(TestCp1254)
#include "tst_cp1254.moc"
