// Which occurrences pass the kind selection and the search text.
#include "map/EventFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/SessionData.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "map/EventTexts.h"
#include "text/TextEdits.h"

namespace halden {
namespace {

// Builds four made-up occurrences and checks which indices pass the filter for a search text and a
// selection of kinds. The selection lives in a SessionData component and is passed to the filter
// with every question, so a test changes the session and simply asks again. The search text is
// lowered once by the caller, before the loop over the occurrences. Expected results are lists of
// indices into the fixture's four events, so reordering those events changes every table below.
API::MapEvents Event(const char* type, const char* name, const char* local) {
    API::MapEvents event;
    event.eventType = type;
    event.eventName = name;
    event.eventLocal = local;
    return event;
}

class EventFilterTest : public ::testing::Test {
  protected:
    engine::Scene scene;
    // The session is a component inside the scene, so the scene has to be declared first and
    // outlive this reference.
    SessionData& session = scene.Root().CreateChild("State").AddComponent<SessionData>();
    EventFilter filter{std::vector<API::MapEvents>{
        Event("Incêndios", "Incêndio rural", "Sítio da Lombada"),
        Event("Acidente", "Despiste", "Via Rápida, SÃO JOÃO"),
        Event("Inundações", "Inundação na Baixa", ""),
        Event("Quedadeárvore", "Árvore caída", "Estrada das\n Furnas"),
    }};

    // Passes is given text already in lower case, which is how "SÃO JO" can find "SÃO JOÃO".
    std::vector<size_t> Passing(const std::string& search) const {
        const std::string lowered = TextEdits::LowerCase(search);
        std::vector<size_t> passing;
        for (size_t i = 0; i < filter.Count(); ++i) {
            if (filter.Passes(i, session, lowered)) {
                passing.push_back(i);
            }
        }
        return passing;
    }
};

TEST_F(EventFilterTest, SearchFindsAnyPartOfTheLocalOrTheNameInAnyCase) {
    // An empty search passes everything. "INCÊNDIO" finds the first event although its local is
    // filled and lacks the word, so the name counts there too.
    const struct {
        const char* search;
        std::vector<size_t> passing;
    } cases[] = {
        {"", {0, 1, 2, 3}},  {"são", {1}},        {"SÃO JO", {1}},
        {"lombada", {0}},    {"INCÊNDIO", {0}},   {"árvore", {3}},
        {"ÁRVORE", {3}},     {"das furnas", {3}},  // the line feed of the feed is not in the way
        {"inundação", {2}},                        // no local: the name is searched
        {"a", {0, 1, 2, 3}}, {"sao", {}},          // accents are letters of their own
        {"xyz", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Passing(c.search), c.passing) << c.search;
    }
}

TEST_F(EventFilterTest, TwoSelectedKindsPassUntilBothAreDeselected) {
    session.CheckFilter(API::EventType::Incêndios);
    session.CheckFilter(API::EventType::Acidente);
    EXPECT_EQ(Passing(""), (std::vector<size_t>{0, 1}));
    EXPECT_EQ(Passing("despiste"), (std::vector<size_t>{1}));
    // A second CheckFilter of the same kind takes it out of the selection again. Once none is
    // left, everything passes, not nothing.
    session.CheckFilter(API::EventType::Incêndios);
    EXPECT_EQ(Passing(""), (std::vector<size_t>{1}));
    session.CheckFilter(API::EventType::Acidente);
    EXPECT_EQ(Passing(""), (std::vector<size_t>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace halden
