// Question record: column-to-field mapping.
#include "data/TableData.h"

#include <cstring>

TableData* TableData::create()
{
    auto* record = new TableData();
    record->autorelease();
    return record;
}

TableData::TableData()
    : m_question(engine::String::create(""))
    , m_correct1(engine::String::create(""))
    , m_correct2(engine::String::create(""))
    , m_explanation(engine::String::create(""))
{
    for (auto& answer : m_answers) {
        answer = engine::String::create("");
    }
}

void TableData::setColumn(const char* column, const char* value)
{
    // A NULL column value becomes the text "(null)", which play relies on to tell single-answer questions.
    const char* text = value ? value : "(null)";
    if (std::strcmp(column, "Questions") == 0) {
        setQuestion(text);
    } else if (std::strcmp(column, "Ans_1") == 0) {
        setAnswer(1, text);
    } else if (std::strcmp(column, "Ans_2") == 0) {
        setAnswer(2, text);
    } else if (std::strcmp(column, "Ans_3") == 0) {
        setAnswer(3, text);
    } else if (std::strcmp(column, "Ans_4") == 0) {
        setAnswer(4, text);
    } else if (std::strcmp(column, "Correct_Ans_1") == 0) {
        setCorrectAnswer(1, text);
    } else if (std::strcmp(column, "Correct_Ans_2") == 0) {
        setCorrectAnswer(2, text);
    } else if (std::strcmp(column, "Explanation") == 0) {
        // Shown after the level with the questions the player missed; a database without it shows none.
        setExplanation(value ? value : "");
    }
}

bool TableData::isSingleAnswer() const
{
    return m_correct2->getString() == "(null)";
}
