// The playing card: its value encoding, its faces from the selected skin, turning, the disabled
// state, the preset's lookups and reading, and the preview of a skin.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/json_file.h"
#include "engine/os/os.h"
#include "engine/render/texture.h"
#include "game/card/card.h"
#include "game/card/card_skin_preset.h"
#include "game/card/card_value.h"
#include "global/services/palettes/palette.h"
#include "global/services/palettes/palette_manager.h"
#include "global/services/skins/skin_manager.h"
#include "global/services/skins/skin_selection_manager.h"
#include "resources/skins/cards/card_skin_test.h"
#include "support/app_test.h"

namespace {

using app::Card;
using app::CardSkinPreset;
using app::TextureGroup;
using app::TextureLayer;
using app::card::Rank;
using app::card::Suit;
using engine::Ref;

// ---- value encoding ------------------------------------------------------------------------

TEST(CardValue, EveryValueRoundTrips) {
  // The range takes in both sides of the 52 suited cards and the two jokers, and also 0, which is
  // the back.
  for (int v = -54; v <= 54; ++v) {
    const app::card::CardId id = app::card::from_value(v);
    EXPECT_EQ(app::card::to_value(id), v) << v;
  }
  // Zero has no sign to carry the side, so reading it has to settle on one: the back comes out
  // face up. For other values the sign is the side, so -53 is the black joker face down.
  EXPECT_EQ(app::card::from_value(0), (app::card::CardId{Suit::NONE, Rank::BACK, true}));
  EXPECT_EQ(app::card::from_value(-53), (app::card::CardId{Suit::NONE, Rank::JOKER_BLACK, false}));
}

TEST(CardValue, KnownCards) {
  struct Case {
    Suit suit;
    Rank rank;
    bool up;
    int value;
  };
  // A suited card's value is 13 times the suit's place (spades 0, hearts 1, clubs 2, diamonds 3)
  // plus the rank counted from ace = 1. The queen of hearts is 13 + 12 = 25, the jack of clubs 26
  // + 11 = 37. Face down negates the result.
  const Case cases[] = {
      {Suit::DIAMONDS, Rank::ACE, true, 40},     {Suit::DIAMONDS, Rank::ACE, false, -40},
      {Suit::SPADES, Rank::KING, true, 13},      {Suit::HEARTS, Rank::QUEEN, true, 25},
      {Suit::CLUBS, Rank::JACK, true, 37},       {Suit::NONE, Rank::BACK, false, 0},
      {Suit::NONE, Rank::JOKER_RED, false, -54}, {Suit::SPADES, Rank::ACE, true, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::card::to_value({c.suit, c.rank, c.up}), c.value) << c.value;
    if (c.value != 0) {  // 0 reads back face up (above)
      EXPECT_EQ(app::card::from_value(c.value), (app::card::CardId{c.suit, c.rank, c.up}))
          << c.value;
    }
  }
}

// ---- preset lookups ------------------------------------------------------------------------

Ref<TextureGroup> group() {
  // A new object on each call, so a lookup that returns the wrong slot's group can be told from
  // the right one.
  return engine::make_ref<TextureGroup>();
}
Ref<TextureLayer> layer() {
  return engine::make_ref<TextureLayer>();
}

TEST(CardSkinPresetLookup, Table) {
  CardSkinPreset p;
  // The first index is the suit (spades 0, hearts 1) and the second the rank from ace = 0, so jack
  // is 10 and king 12. In large_court the second index runs jack, queen, king, so [0][2] is the
  // large king of spades.
  const auto spade_a = p.faces[0][0] = group();
  const auto heart_j = p.faces[1][10] = group();
  const auto heart_5 = p.faces[1][4] = group();
  const auto large_heart = p.large_general[1] = group();
  const auto large_spade_k = p.large_court[0][2] = group();
  const auto spade_k = p.faces[0][12] = group();
  const auto back = p.back = group();
  const auto joker = p.joker_red = group();
  struct Case {
    Suit suit;
    Rank rank;
    bool large;
    Ref<TextureGroup> want;
  };
  // A large ace to ten takes its suit's one large general group, a large court card its own slot,
  // and either falls back to the normal face if that slot is unset. The large two of spades has
  // neither and gives null. Backs and jokers are found only with Suit::NONE, suited ranks only
  // with a real suit; a mixed pair gives null, not a neighbouring slot.
  const Case cases[] = {
      {Suit::SPADES, Rank::ACE, true, spade_a},  // no large general: the normal design
      {Suit::SPADES, Rank::ACE, false, spade_a},
      {Suit::SPADES, Rank::TWO, true, nullptr},
      {Suit::HEARTS, Rank::ACE, true, large_heart},
      {Suit::HEARTS, Rank::FIVE, true, large_heart},
      {Suit::HEARTS, Rank::TEN, true, large_heart},
      {Suit::HEARTS, Rank::FIVE, false, heart_5},
      {Suit::HEARTS, Rank::JACK, true, heart_j},  // large_heart_J unset
      {Suit::SPADES, Rank::KING, true, large_spade_k},
      {Suit::SPADES, Rank::KING, false, spade_k},
      {Suit::NONE, Rank::ACE, true, nullptr},
      {Suit::NONE, Rank::ACE, false, nullptr},
      {Suit::SPADES, Rank::JOKER_RED, true, nullptr},
      {Suit::SPADES, Rank::JOKER_RED, false, nullptr},
      {Suit::SPADES, Rank::BACK, false, nullptr},
      {Suit::NONE, Rank::BACK, true, back},
      {Suit::NONE, Rank::BACK, false, back},
      {Suit::NONE, Rank::JOKER_RED, true, joker},
      {Suit::NONE, Rank::JOKER_BLACK, false, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(p.get_texture_group(c.suit, c.rank, c.large), c.want)
        << int(c.suit) << " " << int(c.rank) << " " << c.large;
}

// Unlike large faces, large texts have one slot per rank. The two has a normal text alone, so
// asking for the large one returns that; the three has neither and gives null.
TEST(CardSkinPresetLookup, LargeTextFallsBackToNormal) {
  CardSkinPreset p;
  const auto text_2 = p.texts[1] = layer();
  const auto text_k = p.texts[12] = layer();
  const auto large_k = p.large_texts[12] = layer();
  EXPECT_EQ(p.get_text_layer(Rank::TWO, true), text_2);
  EXPECT_EQ(p.get_text_layer(Rank::KING, true), large_k);
  EXPECT_EQ(p.get_text_layer(Rank::KING, false), text_k);
  EXPECT_EQ(p.get_text_layer(Rank::THREE, true), nullptr);
  // These ranks have no corner text, and their lookup must not index the thirteen-entry arrays.
  for (Rank r : {Rank::BACK, Rank::JOKER_BLACK, Rank::JOKER_RED})
    EXPECT_EQ(p.get_text_layer(r, true), nullptr);
}

TEST(CardSkinPresetLookup, FieldNamesRoundTrip) {
  const std::vector<std::string> names = {
      "spade_A", "heart_10",    "club_2",    "diamond_K", "large_club_general", "large_diamond_Q",
      "back",    "joker_black", "joker_red", "text_A",    "large_text_J"};
  for (const std::string& n : names) {
    // slot_of may find nothing, so the ASSERT has to come before the dereference in name_of.
    const auto slot = CardSkinPreset::slot_of(n);
    ASSERT_TRUE(slot) << n;
    EXPECT_EQ(CardSkinPreset::name_of(*slot), n);
  }
  // Near misses that a loose parser would let through: 1 and 11 are written A and J, a leading
  // zero is not taken, the large ace has no slot of its own because large_spade_general covers it,
  // and the back has no large form. An empty rank and an empty name fail too.
  for (const char* bad : {"spades_A", "spade_1", "spade_11", "spade_010", "large_spade_A",
                          "large_text_", "text_Z", "large_back", "heart", ""})
    EXPECT_FALSE(CardSkinPreset::slot_of(bad)) << bad;
}

// ---- preset reading ------------------------------------------------------------------------

class CardPresetReading : public ::testing::Test {
 protected:
  void SetUp() override {
    // The resource type may already be registered by an earlier test in the same process, so it is
    // registered only when absent.
    if (!engine::ResourceLoader::has_type(CardSkinPreset::TYPE)) CardSkinPreset::register_type();
    // The sink holds this fixture's pointer. TearDown must remove it, or a later log message would
    // write into a destroyed fixture.
    _sink =
        engine::add_log_sink([this](engine::LogLevel, const std::string& m) { log.push_back(m); });
  }
  void TearDown() override { engine::remove_log_sink(_sink); }
  // Matches a part of a message, so the tests depend on the offending key or path being named and
  // not on the wording around it.
  bool logged(const std::string& part) const {
    for (const auto& l : log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> log;

 private:
  int _sink = 0;
};

TEST_F(CardPresetReading, UnknownKeyAndMissingPictureAreLoggedAndSkipped) {
  // A picture that does load, so the entries that survive can be told from those dropped for a
  // missing file.
  const char* present = "res://resources/skins/g_klotski/sunrise.svg";
  const engine::Dictionary data = engine::parse_json_object_logged(
      std::string(R"({"type": "CardSkinPreset",
        "spade_A": {"layers": [{"texture": ")") +
          present + R"(", "color": 0}, {"texture": "res://no/such.svg", "color": 1}]},
        "text_A": {"texture": "res://no/such_text.svg", "color": 4},
        "text_2": {"texture": ")" +
          present + R"(", "color": "Text"},
        "spade_Z": {"layers": []}})",
      "test");
  Ref<CardSkinPreset> p = CardSkinPreset::from_data(data, "res://test_preset.json");
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->faces[0][0]);
  // Of spade_A's two layers the one with the missing picture is dropped and the other kept. A bad
  // layer costs neither the group nor the rest of the preset.
  ASSERT_EQ(p->faces[0][0]->layers.size(), 1u);
  EXPECT_EQ(p->faces[0][0]->layers[0]->color, 0);
  // A text slot holds a single layer, so a missing picture leaves the whole slot null.
  EXPECT_EQ(p->texts[0], nullptr);
  ASSERT_TRUE(p->texts[1]);
  // The colour may be given as a number or by name: "Text" reads as TextureLayer::TEXT.
  EXPECT_EQ(p->texts[1]->color, TextureLayer::TEXT);
  EXPECT_TRUE(logged("spade_Z"));
  EXPECT_TRUE(logged("res://no/such.svg"));
  EXPECT_TRUE(logged("res://no/such_text.svg"));
}

TEST_F(CardPresetReading, MalformedDataGivesAnEmptyPreset) {
  // The first text is valid JSON with wrong types inside; the others are an array, a cut-off
  // object and nothing. None of them may stop from_data from returning a preset, because callers
  // then see unset slots instead of a null preset.
  for (const char* text : {R"({"type": "CardSkinPreset", "back": 3, "spade_A": [1, 2],
                               "text_K": true, "heart_2": {"layers": 7}})",
                           "[1, 2, 3]", "{\"back\": ", ""}) {
    const engine::Dictionary data = engine::parse_json_object_logged(text, "test");
    Ref<CardSkinPreset> p = CardSkinPreset::from_data(data, "res://broken.json");
    ASSERT_TRUE(p) << text;
    // Writing the preset back out counts the slots that were filled without naming each one.
    engine::Dictionary written;
    p->to_data(written);
    // Only the heart two's (empty) group survives: its "layers" was logged and dropped.
    EXPECT_LE(written.size(), 1u) << text;
    EXPECT_EQ(p->back, nullptr);
    EXPECT_EQ(p->faces[0][0], nullptr);
    EXPECT_EQ(p->texts[12], nullptr);
  }
}

// ---- the card node -------------------------------------------------------------------------

Ref<engine::Texture> plain_texture() {
  // Tests using this picture look at tints, scale and visibility, so its size need not match a
  // card's.
  return engine::Texture::create(engine::Image(20, 30, engine::colors::kWhite));
}

// One layer per number, in the order given. The number is the layer's colour index, and the order
// is what the tint lists below are compared against.
Ref<TextureGroup> group_of(std::initializer_list<int> colors) {
  auto g = group();
  for (int c : colors) g->layers.push_back(engine::make_ref<TextureLayer>(plain_texture(), c));
  return g;
}

// An app with a small preset selected: a front for the ace of spades, a text for aces and a back.
// Other values therefore have no front layers here, which is enough for tests of turning and
// input.
class CardNode : public testsupport::AppTest {
 protected:
  // The base set-up has to run first because it starts the services that select and the palette
  // lookup go through.
  void SetUp() override {
    AppTest::SetUp();
    preset = engine::make_ref<CardSkinPreset>();
    preset->faces[0][0] = group_of({-1, 1, 3});
    preset->texts[0] = engine::make_ref<TextureLayer>(plain_texture(), TextureLayer::TEXT);
    preset->back = group_of({6});
    select(preset);
    palette = app::PaletteManager::instance()->get_current_palette();
  }
  // Wraps the resource in a skin and makes it the current one. Cards drawn afterwards use it; a
  // null resource stands for a skin without a preset.
  void select(Ref<engine::Resource> resource) {
    auto skin = engine::make_ref<app::ASkin>();
    skin->type = ":CARD";
    skin->name = "test";
    skin->need_unlock = false;
    skin->resource = std::move(resource);
    app::SkinSelectionManager::instance()->set_skin(":CARD", "", skin);
  }
  // The overrides are set before the card enters the tree, since the faces are built once and
  // would not pick up a later change. The frame run here lets that happen. The root owns the card,
  // so the raw pointer stays valid while the card is in the tree.
  Card* add(int value, int override_from = -1, int override_to = -1) {
    auto c = Card::from_value(value);
    c->color_override_from = override_from;
    c->color_override_to = override_to;
    c->set_position({100, 100});
    Card* raw = c.get();
    root()->add_child(std::move(c));
    frames(1);
    return raw;
  }
  // Tints in drawing order, with the rank's text layer after the face's own layers.
  static std::vector<engine::Color> tints(const app::CardFace* face) {
    std::vector<engine::Color> out;
    for (const auto& l : face->get_layers()) out.push_back(l.tint);
    return out;
  }
  Ref<CardSkinPreset> preset;
  Ref<app::Palette> palette;
};

TEST_F(CardNode, FacesComeFromTheSelectedPresetWithLayerTints) {
  struct Case {
    int from, to;
    std::vector<engine::Color> want;  // layers -1, 1, 3, then the text (4)
  };
  const auto w = engine::colors::kWhite;
  // Index n means the palette's color_(n+1) and -1 means untinted white. An override swaps one
  // index for another: {1, 0} turns the middle layer from color_2 to color_1. A target of -1
  // changes nothing, so {3, -1} keeps color_4, while a source of -1 does match, so {-1, 2} turns
  // the white layer into color_3.
  const Case cases[] = {
      {-1, -1, {w, palette->color_2, palette->color_4, palette->text_color}},
      {1, 0, {w, palette->color_1, palette->color_4, palette->text_color}},
      {3, 3, {w, palette->color_2, palette->color_4, palette->text_color}},
      {3, -1, {w, palette->color_2, palette->color_4, palette->text_color}},
      {-1, 2, {palette->color_3, palette->color_2, palette->color_4, palette->text_color}},
  };
  for (const Case& c : cases) {
    Card* card = add(1, c.from, c.to);
    EXPECT_EQ(tints(card->get_front()), c.want) << c.from << " -> " << c.to;
    // The back's single layer has index 6, the background colour, which none of these overrides
    // names.
    EXPECT_EQ(tints(card->get_back()), std::vector<engine::Color>{palette->background_color});
    EXPECT_TRUE(card->get_front()->is_visible());
    EXPECT_FALSE(card->get_back()->is_visible());
  }
}

TEST_F(CardNode, ADrawnCardKeepsItsFacesWhenTheSkinChanges) {
  Card* before = add(1);
  // An empty preset instead of null: the lookup works but finds no group. The card drawn earlier
  // still has its three face layers and the text, four in total.
  select(engine::make_ref<CardSkinPreset>());
  Card* after = add(1);
  EXPECT_EQ(before->get_front()->get_layers().size(), 4u);
  EXPECT_TRUE(after->get_front()->get_layers().empty());
}

TEST_F(CardNode, APaletteChangeReachesTheBodyButNotTheLayers) {
  Card* card = add(1);
  const auto layers_before = tints(card->get_front());
  // Taken before the palette is touched. The changes below leave color_1 alone, so the highlight
  // mark must still have this tint.
  const engine::Color pink = palette->color_1;
  const engine::Color background = engine::Color::from_rgba8(0xf0, 0xf0, 0xe0);
  // The face has a layer with index 1, tinted with color_2. A face that followed the palette would
  // show the new green there, so equal lists prove the tints were fixed when the card was drawn.
  app::PaletteManager::instance()->set_color_2(engine::Color::from_rgba8(0x10, 0x80, 0x10));
  app::PaletteManager::instance()->set_background_color(background);
  frames(1);
  EXPECT_EQ(tints(card->get_front()), layers_before);
  // The body is not drawn in the background colour itself but in one derived from it, so the
  // expected value goes through the same function.
  EXPECT_EQ(card->get_front()->get_body_color(), app::Palette::modulate_against(background, 0.12f));
  EXPECT_EQ(card->get_highlight_mark()->get_modulate(), pink);
}

TEST_F(CardNode, BlankFacesWithoutAPreset) {
  select(nullptr);
  // Face down, to show that the sides are still switched correctly when there is nothing to put on
  // them.
  Card* card = add(-1);
  EXPECT_TRUE(card->get_front()->get_layers().empty());
  EXPECT_TRUE(card->get_back()->get_layers().empty());
  EXPECT_TRUE(card->get_back()->is_visible());
}

TEST_F(CardNode, FlipDuringTheTurnEndsOnTheFirstSide) {
  // Interrupts the turn at several moments, because the side on show and its width differ along
  // the way.
  for (int frames_in : {2, 6, 10, 14}) {
    Card* card = add(1);
    // The lambda captures nothing and takes the card as a parameter. Parameters are copied into
    // the coroutine's frame, whereas captures would live in the temporary lambda, which is gone by
    // the time the turn resumes.
    engine::Task<> turn = engine::spawn(
        tree().task_scope(), [](Card* c) -> engine::Task<> { co_await c->flip_async(); }, card);
    // flip_async changes the logical side at once and only the picture follows, so rules that read
    // value() in mid-turn see the new side, here -1.
    EXPECT_FALSE(card->is_face_up);  // already the new side
    EXPECT_EQ(card->value(), -1);
    frames(frames_in);
    card->flip();
    EXPECT_TRUE(card->is_face_up) << frames_in;
    // The plain flip has to restore both widths as well as the side, or a face caught half-turned
    // would stay narrow.
    EXPECT_EQ(card->get_front()->get_scale(), engine::Vector2(1, 1)) << frames_in;
    EXPECT_EQ(card->get_back()->get_scale(), engine::Vector2(1, 1)) << frames_in;
    EXPECT_TRUE(card->get_front()->is_visible()) << frames_in;
    EXPECT_FALSE(card->get_back()->is_visible()) << frames_in;
    // Longer than a whole turn, so a leftover step of the interrupted animation would show itself
    // by hiding or narrowing the front.
    frames(30);  // nothing left running changes it
    EXPECT_TRUE(card->get_front()->is_visible());
    EXPECT_EQ(card->get_front()->get_scale(), engine::Vector2(1, 1));
  }
}

TEST_F(CardNode, AnimatedTurnEndsOnTheOtherSideAtFullWidth) {
  Card* card = add(5);
  bool done = false;
  // Passed as a pointer for the same reason as the card. The flag is declared before the task and
  // so outlives it.
  engine::Task<> turn = engine::spawn(
      tree().task_scope(),
      [](Card* c, bool* d) -> engine::Task<> {
        co_await c->flip_async();
        *d = true;
      },
      card, &done);
  // Still in the first half of the turn: the front is narrowing and the back has not taken over
  // yet.
  frames(5);
  EXPECT_LT(card->get_front()->get_scale().x, 1.0f);
  frames(20);
  EXPECT_TRUE(done);
  EXPECT_FALSE(card->get_front()->is_visible());
  EXPECT_TRUE(card->get_back()->is_visible());
  EXPECT_EQ(card->get_back()->get_scale(), engine::Vector2(1, 1));
}

TEST_F(CardNode, DisabledCardIsSilentAndGrey) {
  Card* card = add(1);
  card->apply_palette(palette);
  // The expected body colour, worked out once. The grey is a modulate on the two faces and must
  // leave this colour untouched, so enabling the card restores its look without recomputing
  // anything.
  const engine::Color body = app::Palette::modulate_against(palette->background_color, 0.12f);
  int downs = 0, ups = 0;
  card->mouse_down.connect(card, [&] { ++downs; });
  card->mouse_up.connect(card, [&] { ++ups; });
  tap(card->get_front());
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);

  card->set_disabled(true);
  // The tap lands on the same face as before, but neither signal may fire: the counts stay at 1.
  tap(card->get_front());
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(card->get_front()->get_modulate(), Card::DISABLED_TINT);
  EXPECT_EQ(card->get_back()->get_modulate(), Card::DISABLED_TINT);
  EXPECT_EQ(card->get_front()->get_body_color(), body);

  card->set_disabled(false);
  EXPECT_EQ(card->get_front()->get_modulate(), engine::colors::kWhite);
  EXPECT_EQ(card->get_front()->get_body_color(), body);
  tap(card->get_front());
  EXPECT_EQ(downs, 2);
}

TEST_F(CardNode, HighlightAndGlobalRect) {
  Card* card = add(-3);
  EXPECT_FALSE(card->is_highlight());
  card->set_highlight(true);
  EXPECT_TRUE(card->is_highlight());
  card->set_scale({0.5f, 0.5f});
  // The global rectangle includes the scale: a 200 by 300 card at one half measures 100 by 150.
  const engine::Rect2 r = card->get_global_rect();
  EXPECT_FLOAT_EQ(r.size.x, 100);
  EXPECT_FLOAT_EQ(r.size.y, 150);
}

// Starts the app without its services, so a card has to draw itself with no skin selection to ask.
class CardNoServices : public testsupport::AppTest {
 protected:
  testsupport::HeadlessAppOptions app_options() const override { return {.services = false}; }
};

TEST_F(CardNoServices, BlankFacesWithoutASkinSelection) {
  Card* card = root()->add_child(Card::from_value(7));
  frames(1);
  // Having no layers still counts as drawn; the card does not keep waiting for a skin.
  EXPECT_TRUE(card->is_drawn());
  EXPECT_TRUE(card->get_front()->get_layers().empty());
  EXPECT_TRUE(card->get_back()->get_layers().empty());
}

// ---- the preview ---------------------------------------------------------------------------

TEST_F(CardNode, PreviewLaysOutEveryCardColumnByColumn) {
  auto scene = std::make_unique<app::CardSkinTest>();
  app::CardSkinTest* preview = scene.get();
  root()->add_child(std::move(scene));
  frames(1);
  engine::Control* cards = preview->get_cards();
  // Four suits of 16 ranks each: the back, ace to king and the two jokers. Cards fill columns of
  // four from the top, which gives 16 columns; child 4 starts the second one.
  ASSERT_EQ(cards->get_child_count(), 64);
  EXPECT_EQ(preview->get_column_count(), 16);
  const char* first_column[] = {"NONE_BACK", "SPADES_ACE", "SPADES_TWO", "SPADES_THREE"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(cards->get_child(i)->get_name(), first_column[i]);
  EXPECT_EQ(cards->get_child(15)->get_name(), "SPADES_JOKER_RED");
  EXPECT_EQ(cards->get_child(63)->get_name(), "DIAMONDS_JOKER_RED");
  auto pos = [&](int i) { return static_cast<Card*>(cards->get_child(i))->get_position(); };
  // The card's 300 by 200 plus a gap of 20 either way: children 0 and 1 are neighbours in a
  // column, 0 and 4 in a row.
  EXPECT_FLOAT_EQ(pos(1).y - pos(0).y, 320);
  EXPECT_FLOAT_EQ(pos(4).x - pos(0).x, 220);
  // Centred: the first and last cards' centres mirror each other.
  EXPECT_FLOAT_EQ(pos(0).x + pos(63).x + 200, 0);
  // A centre lies 150 below a card's top, so two mirrored centres add up to zero when the tops add
  // up to -300. With four rows the tops run from -630 to 330.
  EXPECT_FLOAT_EQ(pos(0).y + pos(63).y + 300, 0);
  EXPECT_EQ(engine::os().get_window_maximize_requests(), 1);
  EXPECT_DOUBLE_EQ(engine::os().get_content_scale(), 0.8);
}

}  // namespace

namespace {

// ---- the shipped skins ---------------------------------------------------------------------

class ShippedCardSkins : public testsupport::AppTest {};

TEST_F(ShippedCardSkins, TwoCompleteSkinsOneFreeAndSelected) {
  const auto skins = app::SkinManager::instance()->get_skins_by_type(":CARD");
  ASSERT_EQ(skins.size(), 2u);
  int free_count = 0;
  for (const auto& skin : skins) {
    SCOPED_TRACE(skin->name);
    for (const char* locale : {"en", "zh_CN", "zh_HK"})
      EXPECT_TRUE(engine::TranslationServer::get().has_translation(locale, skin->name)) << locale;
    if (!skin->need_unlock)
      ++free_count;
    else
      EXPECT_EQ(skin->unlock_cost, 100);
    const auto* p = dynamic_cast<const CardSkinPreset*>(skin->resource.get());
    ASSERT_NE(p, nullptr);
    // An ASSERT inside a lambda leaves just the lambda, so one broken group is reported and the
    // remaining ones are still checked. A negative tag means that no suit colour is required.
    auto check_group = [](const Ref<TextureGroup>& g, int suit_tag) {
      ASSERT_TRUE(g);
      ASSERT_FALSE(g->layers.empty());
      bool tagged = suit_tag < 0;
      for (const auto& l : g->layers) {
        ASSERT_TRUE(l->get_texture()) << l->texture_path;
        EXPECT_EQ(l->get_texture()->get_size(), Card::DEFAULT_SIZE) << l->texture_path;
        // At least one layer must carry the suit's own index, because recolouring a suit works by
        // overriding that index; without it the face could not be recoloured.
        if (l->color == suit_tag) tagged = true;
      }
      EXPECT_TRUE(tagged) << suit_tag;
    };
    for (int s = 0; s < 4; ++s) {
      for (int r = 0; r < 13; ++r) check_group(p->faces[s][r], s);
      check_group(p->large_general[s], s);
      for (int c = 0; c < 3; ++c) check_group(p->large_court[s][c], s);
    }
    for (const auto& g : {p->back, p->joker_black, p->joker_red}) check_group(g, -1);
    for (int r = 0; r < 13; ++r) {
      // The reference is tested before the texture is asked for, so an unset text fails the test
      // instead of crashing it.
      ASSERT_TRUE(p->texts[r] && p->texts[r]->get_texture());
      ASSERT_TRUE(p->large_texts[r] && p->large_texts[r]->get_texture());
    }
  }
  EXPECT_EQ(free_count, 1);
  // Nothing was selected in this test, so this is the default choice, which must be a skin the
  // player need not unlock.
  const auto selected = app::SkinSelectionManager::instance()->get_skin(":CARD", "");
  ASSERT_TRUE(selected);
  EXPECT_FALSE(selected->need_unlock);
  // 40 is the ace of diamonds. Drawing it shows that the default skin reaches a real card, beyond
  // the data being complete.
  Card* card = root()->add_child(Card::from_value(40));
  frames(1);
  EXPECT_FALSE(card->get_front()->get_layers().empty());
  EXPECT_FALSE(card->get_back()->get_layers().empty());
}

}  // namespace
