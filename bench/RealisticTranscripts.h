#pragma once
// Transcripts shaped like real ones for the search benchmarks: lines with a time and a speaker,
// words drawn by a Zipf law from a vocabulary of 50,000 words in seven languages (English,
// German and French with their accents, Greek, Russian, Arabic, Chinese, Japanese), numbers and
// names. Each transcript keeps mostly to one language, as a meeting does. Owns the vocabulary
// and the random state. Header-only; the benchmark's thread.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace pm::bench {

class RealisticTranscripts {
public:
    static constexpr int kVocabulary = 50000;

    explicit RealisticTranscripts(unsigned seed) : m_random(seed)
    {
        // Letters of each language, as UTF-8, and the longest word in letters.
        struct Language {
            const char* letters;
            int share;   // of the vocabulary, in thousands
            int longest;
        };
        static const Language languages[] = {
            {"etaoinshrdlcumwfgypbvkjxqz", 15, 11},
            {"enisratdhulcgmobwfkzpvjyqxäöüßéèêàçëïô", 10, 13},
            {"αβγδεζηθικλμνξοπρστυφχψωάέήίόύώ", 5, 11},
            {"абвгдеёжзийклмнопрстуфхцчшщъыьэюя", 8, 12},
            {"ابتثجحخدذرزسشصضطظعغفقكلمنهوية", 4, 9},
            {"的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学对可里后小么心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面公同三已老从动两长知民样现分将外但身些与高意进把法此实回二理美点月明其种声全工己话儿者向情部正名定女问力机给等几很业最间新什打便位因重被走电四第门相次东政海口使教西再平真听世气信北少关并内加化由却代军产入先山五太水万市眼体别处总才场师书比住员九笑性通目华报立马命张活难神数件安表原车白应路期叫死常提感金何更反合放做系计或司利受光王果亲界及今京务制解各任至清物台象记边共风战干接它许八特觉望直服",
             4, 4},
            {"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをんがぎぐげござじずぜぞだでどばびぶべぼアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワンガギグゲゴ会議予算資料確認来週今日問題",
             4, 6},
        };
        for (int language = 0; language < int(std::size(languages)); ++language) {
            const QString letters = QString::fromUtf8(languages[language].letters);
            std::vector<QByteArray>& words = m_words[size_t(language)];
            // Letters drawn by frequency too: the first of each alphabet most often.
            std::geometric_distribution<int> letter(4.0 / double(letters.size()));
            std::uniform_int_distribution<int> length(1, languages[language].longest);
            while (int(words.size()) < languages[language].share * 1000) {
                QString word;
                for (int count = std::max(length(m_random), language >= 5 ? 1 : 2); count > 0; --count)
                    word += letters[std::min<qsizetype>(letter(m_random), letters.size() - 1)];
                // Sentence starts and proper nouns.
                if (language < 4 && m_random() % 8 == 0)
                    word[0] = word[0].toUpper();
                words.push_back(word.toUtf8());
            }
        }
        for (size_t language = 0; language < m_words.size(); ++language) {
            double sum = 0;
            for (size_t rank = 0; rank < m_words[language].size(); ++rank)
                m_cumulative[language].push_back(sum += 1.0 / double(rank + 1));
        }
    }

    static constexpr int kLanguages = 7;

    // The language of transcript `index`, as a library kept in Europe has them: seven in ten in
    // English or in German and French, the others in Greek, Russian, Arabic, Chinese, Japanese.
    int language(int index) const
    {
        static constexpr int kByShare[] = {0, 0, 0, 0, 1, 1, 0, 2, 3, 4, 0, 1, 5, 0, 6, 1, 2, 0, 0, 1};
        return kByShare[index % int(std::size(kByShare))];
    }

    // One line: "[hh:mm:ss] Name: words.", in `language` with words of the others among them.
    QByteArray line(qint64 seconds, int language)
    {
        static const char* const names[] = {"Anna Schröder", "Jürgen", "Søren Ødegård", "Zoë", "Łukasz", "Νίκος",
                                            "Дмитрий", "محمد", "王伟", "佐藤さん", "Speaker 1", "Speaker 2"};
        QByteArray text = QByteArray("[") + twoDigits(seconds / 3600) + ':' + twoDigits(seconds / 60 % 60) + ':'
                          + twoDigits(seconds % 60) + "] " + names[m_random() % std::size(names)] + ':';
        const int count = 6 + int(m_random() % 15);
        for (int word = 0; word < count; ++word) {
            text += ' ';
            const unsigned roll = unsigned(m_random() % 100);
            if (roll < 4)
                text += QByteArray::number(qint64(m_random() % 100000));
            else if (roll < 6)
                text += names[m_random() % std::size(names)];
            else
                text += zipfWord(roll < 20 ? int(m_random() % kLanguages) : language);
        }
        return text + ".\n";
    }

    // A transcript of about `size` bytes as the service writes it: a header, lines, a footer
    // with the product's address; `planted` goes into its last line when given.
    void write(QIODevice& file, qint64 size, int language, const QByteArray& site, const QByteArray& planted = {})
    {
        QByteArray header = "Transcribed by whisper-large-v3 (Groq) with " + site + "\nRecorded 2026-03-01 09:00\n\n";
        qint64 written = file.write(header);
        QByteArray batch;
        qint64 seconds = 0;
        for (; written + batch.size() < size; seconds += 3 + qint64(m_random() % 20)) {
            // Long meetings change language now and then.
            if (seconds > 0 && m_random() % 2000 == 0)
                language = int(m_random() % kLanguages);
            batch += line(seconds, language);
            if (batch.size() > (1 << 20)) {
                written += file.write(batch);
                batch.clear();
            }
        }
        file.write(batch);
        if (!planted.isEmpty())
            file.write("[" + twoDigits(seconds / 3600) + ":00:00] Zoë: " + planted + ".\n");
        file.write("\nTranscribed with https://" + site + "\n");
    }

private:
    static QByteArray twoDigits(qint64 value) { return QByteArray::number(value).rightJustified(2, '0'); }

    const QByteArray& zipfWord(int language)
    {
        const std::vector<double>& weights = m_cumulative[size_t(language)];
        const double at = std::uniform_real_distribution<double>(0, weights.back())(m_random);
        const auto rank = size_t(std::lower_bound(weights.begin(), weights.end(), at) - weights.begin());
        return m_words[size_t(language)][std::min(rank, weights.size() - 1)];
    }

    std::mt19937_64 m_random;
    std::array<std::vector<QByteArray>, kLanguages> m_words;
    std::array<std::vector<double>, kLanguages> m_cumulative;
};

} // namespace pm::bench
