// One question record of a level: the question, its four answers, its one or two right answers and the
// explanation of why the right answer is right.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

/// Eight texts, each an engine string created empty and owned by the record.
class TableData : public engine::Ref {
public:
    /// An empty record, autoreleased.
    static TableData* create();

    engine::String* question() const { return m_question.get(); }
    /// Answer 1 to 4 (the plate texts after the shuffle).
    engine::String* answer(int n) const { return m_answers[n - 1].get(); }
    /// Right answer 1 or 2; the second is "(null)" for a single-answer question.
    engine::String* correctAnswer(int n) const { return n == 1 ? m_correct1.get() : m_correct2.get(); }
    /// The "Explanation" column; empty when the database has none.
    engine::String* explanation() const { return m_explanation.get(); }

    void setQuestion(const std::string& text) { m_question->setString(text); }
    void setAnswer(int n, const std::string& text) { m_answers[n - 1]->setString(text); }
    void setCorrectAnswer(int n, const std::string& text) { (n == 1 ? m_correct1 : m_correct2)->setString(text); }
    void setExplanation(const std::string& text) { m_explanation->setString(text); }
    /// Replaces answer n by another string object (used by the answer shuffle).
    void replaceAnswer(int n, engine::String* text) { m_answers[n - 1] = text; }

    /// Copies a column value into the field its header names; other columns are ignored.
    void setColumn(const char* column, const char* value);
    /// True when the second right answer is the "(null)" text.
    bool isSingleAnswer() const;

private:
    TableData();
    engine::RefPtr<engine::String> m_question;
    engine::RefPtr<engine::String> m_answers[4];
    engine::RefPtr<engine::String> m_correct1;
    engine::RefPtr<engine::String> m_correct2;
    engine::RefPtr<engine::String> m_explanation;
};
