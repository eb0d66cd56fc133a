/*
 * Tests how the chosen language travels from the dropdown through the selector and translator to
 * the texts and the saved preference. At scene start the path runs the other way, from the
 * preference to the texts and the dropdown. The translator by itself accepts a number that matches
 * no language, while a scene with the dropdown corrects it. Several tests load twice on one
 * fixture, relying on the preferences surviving a scene change.
 */
#include "SettingsUiTestKit.h"

#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Dropdown.h"
#include "settings_ui/LanguageSelector.h"
#include "settings_ui/TextTranslator.h"
#include "settings_ui/Translator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rk::test {
namespace {

struct Localised {
    SettingsUiScene s{SettingsUiFixtureDir()};
    // Can be called again to replace the scene while the store keeps its values. A failing ASSERT
    // leaves only this function, so the calling test would go on.
    void Load() {
        ASSERT_EQ(s.t.Load("Localised"), std::nullopt);
        s.t.Step(1);
    }
    bool Shown(const char* path) { return s.S().FindObject(path)->ActiveSelf(); }
    /// The shown state of Title/En, Title/Ru, Hint/Line1, Hint/Line2.
    std::vector<bool> Texts() { return {Shown("/Title/En"), Shown("/Title/Ru"), Shown("/Hint/Line1"), Shown("/Hint/Line2")}; }
    Translator& Translation() { return *s.S().Find<Translator>(); }
    ui::Dropdown& Choice() { return *s.S().FindObject("/Settings")->GetComponent<ui::Dropdown>(); }
    PrefsStore& Store() { return s.E().Prefs(); }
};

using Shown = std::vector<bool>;

TEST(Translator, FirstStartIsEnglishInEveryText) {
    Localised l;
    l.Load();
    EXPECT_EQ(l.Translation().Current(), Language::English);
    EXPECT_EQ(l.Texts(), (Shown{true, false, true, true}));
    EXPECT_EQ(l.Choice().Value(), 0);
    EXPECT_FALSE(l.Store().HasKey("Language")); // nothing chosen, nothing written
}

TEST(Translator, ChoosingTheSecondOptionSwitchesEveryTextAtOnceAndPersists) {
    Localised l;
    l.Load();
    l.Choice().SetValue(1);
    EXPECT_EQ(l.Store().GetInt("Language"), 1);
    EXPECT_EQ(l.Translation().Current(), Language::Russian);
    EXPECT_EQ(l.Texts(), (Shown{false, true, false, false})); // no Russian hint: nothing shows

    l.Load(); // a later scene starts in Russian
    EXPECT_EQ(l.Translation().Current(), Language::Russian);
    EXPECT_EQ(l.Texts(), (Shown{false, true, false, false}));
    EXPECT_EQ(l.Choice().Value(), 1);

    l.Choice().SetValue(0);
    EXPECT_EQ(l.Store().GetInt("Language"), 0);
    EXPECT_EQ(l.Texts(), (Shown{true, false, true, true}));
}

TEST(Translator, ASavedValueOutsideTheLanguagesShowsNoVariant) {
    // A level: a translator and texts, no language dropdown.
    Localised l;
    // Written before loading, since the saved language is read when the scene starts.
    l.Store().SetInt("Language", 5);
    ASSERT_EQ(l.s.t.Load("LocalisedLevel"), std::nullopt);
    l.s.t.Step(1);
    // The number is kept as it is in the enum, so it is compared as an int; no text variant
    // matches 5, and all four stay hidden.
    EXPECT_EQ(static_cast<int>(l.Translation().Current()), 5);
    EXPECT_EQ(l.Texts(), (Shown{false, false, false, false}));
    EXPECT_EQ(l.Store().GetInt("Language"), 5);
}

TEST(Translator, TheLanguageDropdownBringsAnOutOfRangeValueToItsLastOption) {
    // The dropdown clamps the shown value, and its change is bound to the selector.
    Localised l;
    l.Store().SetInt("Language", 5);
    l.Load();
    // With two options the last index is 1, so the saved 5 becomes 1, and the bound change then
    // carries Russian to the translator, the texts and the store.
    EXPECT_EQ(l.Choice().Value(), 1);
    EXPECT_EQ(l.Translation().Current(), Language::Russian);
    EXPECT_EQ(l.Store().GetInt("Language"), 1);
    EXPECT_EQ(l.Texts(), (Shown{false, true, false, false}));
}

TEST(Translator, ListenersHearTheNewLanguageBeforeItIsSaved) {
    Localised l;
    l.Load();
    std::vector<std::pair<Language, int>> heard;
    Subscription sub =
        l.Translation().OnLanguageChanged.Subscribe([&](Language language) { heard.emplace_back(language, l.Store().GetInt("Language")); });
    l.Translation().SetLanguage(Language::Russian);
    l.Translation().SetLanguage(Language::Russian); // the same value is announced again
    // The first call hears 0 because nothing has been saved yet; the second hears the 1 that the
    // first call saved after announcing.
    EXPECT_EQ(heard, (std::vector<std::pair<Language, int>>{{Language::Russian, 0}, {Language::Russian, 1}}));
}

TEST(LanguageSelector, OptionsStandForTheLanguagesInDeclarationOrder) {
    Localised l;
    l.Load();
    auto& selector = *l.s.S().Find<LanguageSelector>();
    EXPECT_EQ(selector.Languages(), (std::vector<Language>{Language::English, Language::Russian}));
    struct Case {
        const char* name;
        int id;
        Language expected;
    };
    // The cases share one selector and build on each other: the first sets Russian, the two
    // ignored ids must leave it there, and the last shows that the selector still responds.
    for (auto c : {Case{"second option", 1, Language::Russian}, Case{"beyond the options is ignored", 2, Language::Russian},
                   Case{"negative is ignored", -1, Language::Russian}, Case{"first option", 0, Language::English}}) {
        SCOPED_TRACE(c.name);
        selector.SetLanguage(c.id);
        EXPECT_EQ(l.Translation().Current(), c.expected);
    }
}

} // namespace
} // namespace rk::test
