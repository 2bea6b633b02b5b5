// The local test realm: an account, a lobby and a game server on 127.0.0.1
// for one account given on the command line.
//
//   vyr_realm --user NAME --password PASSWORD [--account-port 7000] [--lobby-port 7001] [--field-show 0|1]
//             [--trace 0|1] [--item-scene 0|1] [--timed-item 0|1] [--golem-scene 0|1] [--demic-scene 0|1] [--card-holder 0|1]
//             [--card-room 0|1] [--card-lobby 0|1] [--bingo 0|1] [--theater 0|1] [--hart-trans 0|1] [--scene-gap SECONDS] [--look-shop 0|1]
//             [--job-switch 0|1] [--transmigration 0|1] [--motion-try 0|1] [--try-items 0|1] [--chara-boss 0|1] [--chara-partner 0|1]
//             [--field-area-skill 0|1]
//             [--bond-certificate 0|1]
//             [--iris-lottery 0|1] [--look-change 0|1] [--material-scene 0|1|2|3|4] [--ancient-arch 0|1]
//             [--adventure 0|1] [--chip-warehouse 0|1] [--chip-shop 0|1] [--cash-shop 0|1|2|3|4]
//             [--story-field 0|1] [--story-field-map 0|1] [--story-select 0|1] [--partner-protect 0|1] [--garden-scene 0|1] [--news-page 0|1]
//             [--help-port 47610] [--recapture 0|1] [--story-room 0|1] [--daily-dungeon 0|1] [--set-expansion 0|1]
//             [--item-exchange 0|1] [--craft-services 0|1] [--dem-parts 0|1] [--dem-cost 0|1] [--dem-equip 0|1]
//             [--knight-war 0|1] [--war-result 0|1]
//             [--mannequins 0|1] [--guide-marker 0|1] [--campaign-stamps 0|1] [--castle-expansion 0|1] [--garden-labo 0|1] [--fishing-scene 0|1]
//             [--unit-setting 0|1] [--pvp-ranking 0|1] [--field-movie PATH]
//             [--scene-turns TURN/TURN...]
//
// With --trace 1 it prints every record its servers receive and send, one
// line each with the record's id and short name (record_trace.h). With
// --item-scene 1 the warehouse keeper opens the warehouse and the field
// player asks for a trade unasked after the scripted map change (the bag is
// always sent). With --timed-item 1 the bag's hour candle then has a day and
// an hour of life left.
// With --golem-scene 1 the own golem's sell shop set-up opens after it,
// Brandt's golem shop once the set-up closes, Wren's golem purchase shop once
// something was bought from Brandt's, the own golem's purchase set-up once
// Wren's shop closes, the golem search once the set-up closes, the own golem's
// warehouse once the search closes and the harvest box once the warehouse
// closes. A golem access (6140) of Brandt's or Wren's golem opens its shop at
// any time.
// With --craft-services 1 the transform and recycle pieces stand first in
// the bag and the recycle point and delivery windows open after the map
// change.
// With --garden-scene 1 the own flying garden's warehouse opens a few
// seconds after the scripted map change; it keeps potions, a blade, food and
// a helm, and takes the bag's items in and gives them back. Its furniture
// moves from the furniture menu: locks are granted and moves answered. The
// ring's castle is reported and the castle list opens on its first page.
// With the garden scene the bag holds first a garden part (the red roof) and
// a lantern stand: used in the garden, they open the garden equipment and
// the furniture placement.
// With --castle-scene 1 the character enters the own ring's flying castle (a
// castle map in the sky) a few seconds after the scripted map change: the
// castle view's button stands at the top right; the marble floor and the
// tapestry wall stand first in the bag and, used there, open the castle
// equipment and are set (8250, answered 8253).
// With --farm-scene 1 the character enters the own ring's castle after the
// scripted map change; its farm's eleven beds are reported, two seeds join
// the bag and the window menu's farm entry opens the crop information of
// farm group 0. Five seconds later the ripe melons of bed 1 are harvested
// (the crop list), ten more the farm guide book opens. Sowing, care, group
// care, harvests and the book's pages, registrations and reward are answered.
// With --castle-expansion 1 the own ring's castle reports its EX points and
// opens the expansion shop after the scripted map change; requests for an
// expansion are granted while the points last (castle_shop_keeper.h). With
// --garden-labo 1 the elekitel laboratory card opens after it (with both,
// once the shop is closed).
// With --fishing-scene 1 the character takes a fishing rod in hand after the
// scripted map change (with two baits and a carp in the bag): the bait
// window opens and shows the equipped earthworms. Four seconds later the
// fish guide book opens; once it is closed the lobby tells the fishing ranking.
// Bait changes, the book's pages and rewards are answered.
// With --demic-scene 1 the DEM chip panel opens unasked after the scripted
// map change, with its pages, and its edits and saves are granted.
// With --dem-parts 1 the own character's DEM parts arrive (eight in the bag,
// four worn) and the DEM part switch opens after the scripted map change;
// putting a part on or taking one off is granted. With --dem-cost 1 the
// character has 30 EP and the DEM cost window opens after the map change
// (cost 12, 8 more to raise); each raise of ten EP adds one to the cost.
// With --dem-equip 1 the character is a DEM (race 3) and its parts arrive
// after the scripted map change without the part switch: the equipment
// window shows them in its part places.
// With --set-expansion 1 a castle object's expansions (a stall awning, a lantern
// hall) are offered after the scripted map change; their details are
// answered and setting one is granted.
// With --item-exchange 1 an old charm, a charm and gems join the bag and the
// charm exchange opens after the scripted map change; each exchange is
// granted.
// With --story-field 1 a story field opens after the scripted map change: two
// units, a timed gimmick and a cast; each order routs a bandit and the third
// ends the field (story_field_session.h).
// With --chara-boss 1 the story field opens the same way and its boss, a
// wounded training dummy three cells above the character, is followed by the
// boss gauge (boss_gauge_keeper.h).
// With --field-area-skill 1 embers fall on the character's entry cell every
// twelve seconds after the scripted map change: a placed skill effect, its
// area result hitting the character, its leave (area_skill_keeper.h).
// With --chara-partner 1 the worn partner comes out beside the character after
// the scripted map change with its heal time running (partner_heal_keeper.h).
// With --field-movie PATH the meadow's theater screen loads the movie at PATH
// (a file or a stream address, sent as it stands) after the scripted map
// change, and plays it three seconds later (screen commands 20 and 40).
// With --recapture 1 a recapture war runs after the scripted map change
// (with --story-room 1 as well: once the room list closed): the war timer and
// four contested maps with their gauges, the character's own map among them;
// every five seconds the maps not held gain ground (recapture_war.h).
// With --knight-war 1 a knight war follows the scripted map change, one
// step every twelve seconds: the group battle entries, the castle war entries,
// the running battle (the own character in the east army, a favour and a
// hardship rule, a handicap, supply crates) and its result with two prize
// tables (knight_war_session.h).
// With --war-result 1 two war orders come with the war timer and an offence
// war ends after the scripted map change: its
// result, then the offer of the capture that follows; the player's yes is
// granted and the fort's recovery announced (war_result_session.h).
// With --story-room 1 the story field room list opens after the scripted map
// change with three rooms; joining is answered, Wren's room wants the
// password "mill"; a room the player opens is joined by Brandt, and its
// ready, edit, kick, start and leave requests are granted
// (story_room_keeper.h).
// With --daily-dungeon 1 the daily dungeon offer (the mossy cellar and the
// ember vault) comes after the scripted map change (with --story-room 1 once
// the room list closed) and on every request; the choice is noted
// (daily_dungeon_desk.h); with --recapture 1 as well the war starts after it.
// With --card-select 1 the card selection question (which of three owned
// items to offer) comes after the scripted map change.
// With --card-holder 1 the Iris card holder opens unasked after the scripted
// map change; its pages and take-outs are answered, and closing it files
// three cards into it (the result list).
// With --material-scene 1, 2 or 3 the card slot extension, the DEM
// reinforcement or the Iris card assembly opens unasked after the scripted
// map change, with the items and materials it works on; requests are granted.
// With --material-scene 4 the character carries a sword with iris cards in
// its slots and a few cards: its card slots open from the item details.
// With --scene-turns the window scenes without a map change of their own
// (the card family's above, the character windows' offers, the shop
// family's previews, the stylist's windows, the item, another-world and war
// scenes; the list in scene_turns.cpp) play one turn at a time: the
// first turn's after the scripted map change, each next turn's after the
// next map entry (the character taken in again from the selection), for one
// client to show several scenes; a turn is a comma list of option=value, or
// none (scene_turns.h). Each turn starts from the command line's options.
// The merchant beside the gatekeeper sells and buys through the NPC shop
// windows whenever she is clicked. Marla keeps a stall beside the own
// character (a double click on her opens it), and the own character may open
// a stall of its own.
// The stylist on the gatekeeper's other side opens the look shop or the iris
// card lottery (the bag holds three star tickets and one festival ticket).
// With --look-shop 1 the look shop, with --iris-lottery 1 the lottery opens
// unasked a few seconds after the scripted map change (with both, the
// lottery a few seconds after the look shop closed); with --look-change 1
// the looks she keeps for the character (the look change window) open
// after those that open unasked have closed.
// The gatekeeper offers a job switch once an errand is reported; with
// --job-switch 1 the offer comes unasked a few seconds after the scripted
// map change.
// The character wears a partner, the ember fox (its status window opens
// with "/ui_partner"): the game server previews and commits the guidance
// points given to it, equips its fang and cloak, keeps its meal list, feeds
// it and asks for the talk lines the player writes for it. With
// --bond-certificate 1 the game server hands the character the bond
// certificate with its partner a few seconds after the scripted map change.
// The game server keeps partner-protect rooms to view and join (one behind
// the password "fox") or to open; getting ready in a room plays a short
// stage on its own map (kind 17): the gate stone to protect, two waves, the
// partner's respawn wait and the result (the last wave comes a few seconds
// after the partner was asked back, or after the party broke its wall
// through the wall's right-click menu); the result's OK brings the character
// back. With --partner-protect 1 the room list opens unasked a few
// seconds after the scripted map change, and the master of a room the
// character joined takes it to the stage a few seconds later.
// With --ancient-arch 1 the game server offers the ancient arch captures a
// few seconds after the scripted map change (the capture window); a chosen
// capture moves the character onto the arch map, whose information window
// lists the first stage's gimmicks and counts the capture's time down; the
// hall guards light their ground effects, their boss stands near the
// character (its music takes over) and the capture gains ten minutes.
// With --another-talk 1 the game server starts two another-world talks a
// few seconds after the scripted map change: the Seer's (long voice clips)
// and the Warden's, of lower priority, which waits in the talk window's
// queue until the Seer has finished.
// With --another-group 1 the game server makes the character the leader of
// an another-world group with Brandt and Marla a few seconds after the
// scripted map change and opens the order list; the capture the leader
// chooses is taken, both members then mark themselves ready, and the start
// is answered.
// With --unit-setting 1 the bag holds four partner items and the game server
// answers the unit setting window's slot requests; with --another-group 1
// the order list's unit button then forms the rift's units from them.
// With --pvp-ranking 1 the game server opens the PVP ranking from the main
// menu after the scripted map change: the client asks the lobby, whose
// ranking answer opens the window.
// With --abyss 1 the game server lists three abyss teams a few seconds after
// the scripted map change (the team list): the register button opens the
// team creation, the open team takes the player, the locked one only with
// the password "abyss"; closing the list brings the abyss ranking and a
// mission on floor 7 (defeat five field rabbits within an hour).
// With --adventure 1 an event in adventure mode follows the scripted map
// change: the other windows hide and the keeper's three pages of talk show
// in the adventure window; the event's end brings the windows back.
// The smith, five cells left of the own character, offers armor fusion, DEM
// part fusion and reinforcement: the first time he hands over a few pieces
// to fuse (or a sword, a vest, stones and charms to reinforce), then opens
// the chosen window, and he fuses or reinforces what the client asks (from
// +3 on a reinforcement fails without a luck charm).
// The mender, five cells right of the own character, offers a repair, a
// repair to the maximum durability, a potential reset and the mending of
// pets: the first time she hands over worn arms and three pets, then lists
// the bag for the chosen service; she repairs what the client asks, and a
// ready pet (the fox) gets her terms and is mended when they are accepted.
//
// Point the client at it with a line "Realm,127.0.0.1:7000" in its
// "server.lst". The realm runs until it is interrupted.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "core/util/md5_hex_string.h"
#include "nmw/core.h"
#include "platform/os/clock.h"
#include "tools/realm/abyss_keeper.h"
#include "tools/another_world_samples.h"
#include "tools/realm/ancient_arch_keeper.h"
#include "tools/realm/another_group_keeper.h"
#include "tools/realm/unit_setting_keeper.h"
#include "tools/realm/record_lists.h"
#include "tools/realm/item_choice_records.h"
#include "tools/realm/account_peer.h"
#include "tools/realm/another_book_keeper.h"
#include "tools/realm/card_holder_session.h"
#include "tools/realm/castle_shop_keeper.h"
#include "tools/realm/material_card_replace.h"
#include "tools/realm/material_session.h"
#include "tools/realm/daily_dungeon_desk.h"
#include "tools/realm/knight_war_session.h"
#include "tools/realm/recapture_war.h"
#include "tools/realm/player_records.h"
#include "tools/realm/war_result_session.h"
#include "tools/realm/story_field_session.h"
#include "tools/realm/area_skill_keeper.h"
#include "tools/realm/boss_gauge_keeper.h"
#include "tools/realm/partner_heal_keeper.h"
#include "tools/realm/story_room_keeper.h"
#include "tools/realm/cash_shop_session.h"
#include "tools/realm/face_change_session.h"
#include "tools/realm/hair_salon_session.h"
#include "tools/realm/chip_shop_session.h"
#include "tools/realm/chip_warehouse_session.h"
#include "tools/realm/demic_panel_session.h"
#include "tools/realm/dem_custom_session.h"
#include "tools/realm/event_script_records.h"
#include "tools/realm/emblem_image.h"
#include "tools/realm/field_state_records.h"
#include "tools/realm/social_lists.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/farm_keeper.h"
#include "tools/realm/fish_keeper.h"
#include "session/lobby_msg_ids.h"
#include "tools/realm/item_session.h"
#include "tools/realm/lobby_peer.h"
#include "tools/realm/mannequin_keeper.h"
#include "tools/realm/play_road_log.h"
#include "tools/realm/record_trace.h"
#include "tools/realm/chat_answers.h"
#include "tools/realm/map_events.h"
#include "tools/realm/map_war_marks.h"
#include "tools/realm/map_gates.h"
#include "tools/realm/help_pages.h"
#include "tools/sample_help.h"
#include "tools/realm/news_page.h"
#include "tools/realm/npc_talk.h"
#include "tools/realm/social_events.h"
#include "tools/realm/scene_turns.h"
#include "tools/realm/set_expansion_records.h"
#include "tools/realm/stall_keeper.h"

namespace {

// Milliseconds the main loop rests between two turns.
constexpr uint32_t kRealmTurnMs = 10;
// The sample characters' jobs.
constexpr uint8_t kRealmJoker = 120;
constexpr uint8_t kRealmSwordman = 1;
constexpr uint8_t kRealmWardenJointJob = 41;

struct Options {
    std::string user;
    std::string password;
    int accountPort = 7000;
    int lobbyPort = 7001;
    bool fieldShow = false;
    bool trace = false;
    // The item scene: the warehouse keeper opens the warehouse and a field
    // player starts a trade, unasked, after the scripted map change.
    bool itemScene = false;
    bool timedItem = false;
    // The golem scene: the own golem's sell shop set-up opens unasked after
    // the scripted map change, and once it closes Brandt's golem shop opens;
    // then Wren's purchase shop and the own purchase set-up.
    bool golemScene = false;
    // The garden scene: the own flying garden's warehouse opens unasked.
    bool gardenScene = false;
    bool farmScene = false;
    bool castleScene = false;
    // The castle's expansion shop and the laboratory card open after the
    // scripted map change.
    bool castleExpansion = false;
    bool gardenLabo = false;
    // The fishing scene: a rod in hand (the bait window), the fish guide
    // book and the fishing ranking, unasked, after the scripted map change.
    bool fishingScene = false;
    // The craft services scene: the transform and recycle pieces stand
    // first in the bag, and the recycle windows open unasked after the
    // scripted map change.
    bool craftServices = false;
    // The chip panel scene: the DEM chip panel opens, unasked, after the
    // scripted map change.
    bool demicScene = false;
    // The DEM part switch (with the character's parts) and the DEM cost
    // window open, unasked, after the scripted map change.
    bool demParts = false;
    bool demCost = false;
    // The character is a DEM and wears its parts (no part switch opens).
    bool demEquip = false;
    bool setExpansion = false;
    bool itemExchange = false;
    bool cardHolder = false;
    bool cardSelect = false;
    // The DEM chip warehouse opens, unasked, after the scripted map change.
    bool chipWarehouse = false;
    // The DEM chip shop opens, unasked, after the scripted map change, with
    // the experience amounts that pay for its chips.
    bool chipShop = false;
    // The guide marker points from the character to cell (24, 30) after the
    // scripted map change and is cleared thirty seconds later.
    bool guideMarker = false;
    // The campaign stamp card (campaign 1, two stamps, the second new) opens
    // a few seconds after the scripted map change.
    bool campaignStamps = false;
    // The recapture gauges of three areas of the third continent (7116) go
    // out ten seconds after the first map entry: the world map opens.
    bool mapGauges = false;
    // The minimap's war marks on the meadow (transport areas, a knight-war
    // leader, a boss search result) and the abyss floor with its team.
    bool mapWarMarks = false;
    bool mapAbyss = false;
    // The map windows' ancient arch: a few seconds after the scripted map
    // change the character enters the arch map; 1 the centre room and the
    // four halls around it, 2 the great hall (a large room).
    int mapArchRooms = 0;
    int cashShop = 0;
    // The hair try-on opens after the scripted map change: 1 with the hair
    // tickets (mode 0), 2 at the hairdresser, 3 the catalogue.
    int hairTryOn = 0;
    // After the scripted map change: 1 the face ticket comes into the bag
    // (its use opens the face change view), 2 the wink lesson opens the
    // emotion choice.
    int faceChange = 0;
    int materialScene = 0;
    bool storyField = false;
    bool charaBoss = false;
    bool charaPartner = false;
    std::string fieldMovie;
    bool fieldAreaSkill = false;
    bool storyFieldMap = false;
    bool storySelect = false;
    bool recapture = false;
    bool knightWar = false;
    bool warResult = false;
    bool storyRoom = false;
    bool dailyDungeon = false;
    // The look shop opens unasked after the scripted map change.
    bool lookShop = false;
    // The town's news page opens in the web-page window after the scripted map change.
    bool newsPage = false;
    // The help pages' port (0: a free one); the sample data's help address names the default.
    int helpPort = tools::kSampleHelpPort;
    bool jobSwitch = false;
    bool transmigration = false;
    bool motionTry = false;
    bool tryItems = false;
    // The partner's bond certificate opens unasked after the scripted map change.
    bool bondCertificate = false;
    bool partnerProtect = false;
    bool irisLottery = false;
    bool lookChange = false;
    // The mannequin manager opens unasked after the scripted map change.
    bool mannequins = false;
    bool ancientArch = false;
    bool anotherTalk = false;
    bool anotherGroup = false;
    bool unitSetting = false;
    bool pvpRanking = false;
    bool abyss = false;
    bool adventure = false;
    std::string secondCharacter;  // a second character of the account, in slot 1
    // The card game room: the player sits at a card table with Brandt after
    // entering the game; the room window's start button deals.
    bool cardRoom = false;
    // The minigame lobby: Brandt's card table and a locked room listed, the
    // room list opened after the scripted map change.
    bool cardLobby = false;
    // The event desk: the bingo event runs (its icon on the HUD and a card
    // with one line); the theater schedule opens; the status transfer list
    // opens, each after the scripted map change.
    bool bingo = false;
    bool theater = false;
    bool hartTrans = false;
    // The windows those scenes open unasked after the map change (the card
    // lobby's rooms, the bingo card, the theater schedule, the status
    // transfer list) come all at once (0), or one at a time this many
    // seconds apart, the first after one gap.
    int sceneGapSeconds = 0;
    // The scenes played one after the other, a turn per map entry.
    realm::SceneTurns sceneTurns;
};

// Sets the option of the name (with its dashes) to the value; false for an
// unknown name.
bool ApplyOption(const std::string& name, const char* value, Options* options) {
    if (name == "--user") {
        options->user = value;
    } else if (name == "--password") {
        options->password = value;
    } else if (name == "--account-port") {
        options->accountPort = std::atoi(value);
    } else if (name == "--lobby-port") {
        options->lobbyPort = std::atoi(value);
    } else if (name == "--field-show") {
        options->fieldShow = std::atoi(value) != 0;
    } else if (name == "--card-room") {
        options->cardRoom = std::atoi(value) != 0;
    } else if (name == "--card-lobby") {
        options->cardLobby = std::atoi(value) != 0;
    } else if (name == "--scene-gap") {
        options->sceneGapSeconds = std::max(0, std::atoi(value));
    } else if (name == "--bingo") {
        options->bingo = std::atoi(value) != 0;
    } else if (name == "--theater") {
        options->theater = std::atoi(value) != 0;
    } else if (name == "--hart-trans") {
        options->hartTrans = std::atoi(value) != 0;
    } else if (name == "--item-scene") {
        options->itemScene = std::atoi(value) != 0;
    } else if (name == "--timed-item") {
        options->timedItem = std::atoi(value) != 0;
    } else if (name == "--golem-scene") {
        options->golemScene = std::atoi(value) != 0;
    } else if (name == "--craft-services") {
        options->craftServices = std::atoi(value) != 0;
    } else if (name == "--garden-scene") {
        options->gardenScene = std::atoi(value) != 0;
    } else if (name == "--farm-scene") {
        options->farmScene = std::atoi(value) != 0;
    } else if (name == "--castle-scene") {
        options->castleScene = std::atoi(value) != 0;
    } else if (name == "--castle-expansion") {
        options->castleExpansion = std::atoi(value) != 0;
    } else if (name == "--garden-labo") {
        options->gardenLabo = std::atoi(value) != 0;
    } else if (name == "--fishing-scene") {
        options->fishingScene = std::atoi(value) != 0;
    } else if (name == "--demic-scene") {
        options->demicScene = std::atoi(value) != 0;
    } else if (name == "--dem-parts") {
        options->demParts = std::atoi(value) != 0;
    } else if (name == "--dem-cost") {
        options->demCost = std::atoi(value) != 0;
    } else if (name == "--dem-equip") {
        options->demEquip = std::atoi(value) != 0;
    } else if (name == "--item-exchange") {
        options->itemExchange = std::atoi(value) != 0;
    } else if (name == "--set-expansion") {
        options->setExpansion = std::atoi(value) != 0;
    } else if (name == "--material-scene") {
        options->materialScene = std::atoi(value);
    } else if (name == "--card-holder") {
        options->cardHolder = std::atoi(value) != 0;
    } else if (name == "--card-select") {
        options->cardSelect = std::atoi(value) != 0;
    } else if (name == "--chip-warehouse") {
        options->chipWarehouse = std::atoi(value) != 0;
    } else if (name == "--cash-shop") {
        options->cashShop = std::atoi(value);
    } else if (name == "--hair-try-on") {
        options->hairTryOn = std::atoi(value);
    } else if (name == "--face-change") {
        options->faceChange = std::atoi(value);
    } else if (name == "--chip-shop") {
        options->chipShop = std::atoi(value) != 0;
    } else if (name == "--guide-marker") {
        options->guideMarker = std::atoi(value) != 0;
    } else if (name == "--campaign-stamps") {
        options->campaignStamps = std::atoi(value) != 0;
    } else if (name == "--map-gauges") {
        options->mapGauges = std::atoi(value) != 0;
    } else if (name == "--map-war-marks") {
        options->mapWarMarks = std::atoi(value) != 0;
    } else if (name == "--map-abyss") {
        options->mapAbyss = std::atoi(value) != 0;
    } else if (name == "--map-arch-rooms") {
        options->mapArchRooms = std::atoi(value);
    } else if (name == "--story-field") {
        options->storyField = std::atoi(value) != 0;
    } else if (name == "--field-movie") {
        options->fieldMovie = value;
    } else if (name == "--chara-partner") {
        options->charaPartner = std::atoi(value) != 0;
    } else if (name == "--field-area-skill") {
        options->fieldAreaSkill = std::atoi(value) != 0;
    } else if (name == "--chara-boss") {
        options->charaBoss = std::atoi(value) != 0;
        options->storyField = options->storyField || options->charaBoss;
    } else if (name == "--story-select") {
        options->storySelect = std::atoi(value) != 0;
    } else if (name == "--story-field-map") {
        options->storyFieldMap = std::atoi(value) != 0;
    } else if (name == "--daily-dungeon") {
        options->dailyDungeon = std::atoi(value) != 0;
    } else if (name == "--story-room") {
        options->storyRoom = std::atoi(value) != 0;
    } else if (name == "--recapture") {
        options->recapture = std::atoi(value) != 0;
    } else if (name == "--knight-war") {
        options->knightWar = std::atoi(value) != 0;
    } else if (name == "--war-result") {
        options->warResult = std::atoi(value) != 0;
    } else if (name == "--look-shop") {
        options->lookShop = std::atoi(value) != 0;
    } else if (name == "--news-page") {
        options->newsPage = std::atoi(value) != 0;
    } else if (name == "--help-port") {
        options->helpPort = std::atoi(value);
    } else if (name == "--job-switch") {
        options->jobSwitch = std::atoi(value) != 0;
    } else if (name == "--transmigration") {
        options->transmigration = std::atoi(value) != 0;
    } else if (name == "--motion-try") {
        options->motionTry = std::atoi(value) != 0;
    } else if (name == "--try-items") {
        options->tryItems = std::atoi(value) != 0;
    } else if (name == "--partner-protect") {
        options->partnerProtect = std::atoi(value) != 0;
    } else if (name == "--bond-certificate") {
        options->bondCertificate = std::atoi(value) != 0;
    } else if (name == "--iris-lottery") {
        options->irisLottery = std::atoi(value) != 0;
    } else if (name == "--look-change") {
        options->lookChange = std::atoi(value) != 0;
    } else if (name == "--mannequins") {
        options->mannequins = std::atoi(value) != 0;
    } else if (name == "--ancient-arch") {
        options->ancientArch = std::atoi(value) != 0;
    } else if (name == "--another-group") {
        options->anotherGroup = std::atoi(value) != 0;
    } else if (name == "--unit-setting") {
        options->unitSetting = std::atoi(value) != 0;
    } else if (name == "--pvp-ranking") {
        options->pvpRanking = std::atoi(value) != 0;
    } else if (name == "--another-talk") {
        options->anotherTalk = std::atoi(value) != 0;
    } else if (name == "--abyss") {
        options->abyss = std::atoi(value) != 0;
    } else if (name == "--adventure") {
        options->adventure = std::atoi(value) != 0;
    } else if (name == "--trace") {
        options->trace = std::atoi(value) != 0;
    } else if (name == "--second-character") {
        options->secondCharacter = value;
    } else if (name == "--scene-turns") {
        auto turns = realm::SceneTurns::Parse(value);
        if (!turns) return false;
        options->sceneTurns = std::move(*turns);
    } else {
        return false;
    }
    return true;
}

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!ApplyOption(argv[i], argv[i + 1], options)) return false;
    }
    return (argc % 2) == 1 && !options->user.empty() && !options->password.empty();
}

// Starts a scene turn: the options are the command line's again (no scene of
// the turn before stays on), with the turn's own scene options set.
void StartSceneTurn(const realm::SceneTurn& turn, const Options& commandLine, Options* options) {
    realm::SceneTurns turns = std::move(options->sceneTurns);
    *options = commandLine;
    options->sceneTurns = std::move(turns);
    for (const realm::SceneOption& option : turn) ApplyOption("--" + option.first, option.second.c_str(), options);
}

}  // namespace

// The account's character names by slot ("-" for a free slot).
static std::string SlotNames(const LobbyPeer& lobby) {
    std::string names;
    for (const RealmCharacter& c : lobby.characters) names += (names.empty() ? "" : ", ") + (c.name.empty() ? "-" : c.name);
    return names;
}

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: vyr_realm --user NAME --password PASSWORD [--account-port 7000] [--lobby-port 7001] "
                     "[--field-show 0|1] [--trace 0|1] [--item-scene 0|1] [--timed-item 0|1] [--golem-scene 0|1] [--demic-scene 0|1] "
                     "[--card-holder 0|1] [--card-select 0|1] [--chip-warehouse 0|1] [--chip-shop 0|1] [--cash-shop 0|1|2|3|4] [--card-room 0|1] [--card-lobby 0|1] "
                     "[--bingo 0|1] [--theater 0|1] [--hart-trans 0|1] [--scene-gap SECONDS] [--look-shop 0|1] [--job-switch 0|1] [--transmigration 0|1] [--motion-try 0|1] [--try-items 0|1] "
                     "[--bond-certificate 0|1] [--iris-lottery 0|1] [--look-change 0|1] [--material-scene 0|1|2|3|4] "
                     "[--ancient-arch 0|1] [--another-talk 0|1] [--another-group 0|1] [--abyss 0|1] [--adventure 0|1] [--story-field 0|1] [--story-field-map 0|1] [--story-select 0|1] [--chara-boss 0|1] [--chara-partner 0|1] [--field-area-skill 0|1] [--partner-protect 0|1] "
                     "[--garden-scene 0|1] [--castle-scene 0|1] [--farm-scene 0|1] [--fishing-scene 0|1] [--castle-expansion 0|1] [--garden-labo 0|1] [--news-page 0|1] [--help-port 47610] [--recapture 0|1] [--story-room 0|1] [--daily-dungeon 0|1] "
                     "[--set-expansion 0|1] [--item-exchange 0|1] [--craft-services 0|1] [--dem-parts 0|1] [--dem-cost 0|1] [--dem-equip 0|1] [--hair-try-on 0|1|2|3] [--face-change 0|1|2] [--knight-war 0|1] [--war-result 0|1] [--mannequins 0|1] [--unit-setting 0|1] [--pvp-ranking 0|1] [--field-movie PATH] "
                     "[--guide-marker 0|1] [--campaign-stamps 0|1] [--map-gauges 0|1] [--map-war-marks 0|1] [--map-abyss 0|1] [--map-arch-rooms 0|1|2] [--second-character NAME] [--scene-turns TURN/TURN...]\n"
                     "scene turns: --scene-turns card-select=1/none/dem-parts=1,dem-cost=1 plays window scenes one "
                     "turn at a time (none: no scene of its own), the first after the scripted map change, each next one "
                     "after the next map entry\n"
                     "minimap war marks: --map-war-marks 1 sends, six seconds after the scripted map change, the "
                     "knight war's transport areas of the meadow (7026), a knight-war leader at (30, 56) (7016) and a "
                     "boss search result at (56, 30) (1690) beside the script's mob search result\n"
                     "abyss floor: --map-abyss 1 takes the player to the abyss floor 100010000 (map kind 16, on the "
                     "meadow's ground) after the scripted map change; there the team comes (8954, 8951: "
                     "Brandt at (36, 24) and Wren at (48, 30) present on the floor in team colours 0 and 1, Orrin on the ford, the team's target point "
                     "at (12, 40)) with the floor's two gates 90000729 at (20, 12) and 90000731 at (44, 12) (3200)\n"
                     "campaign stamps: --campaign-stamps 1 opens the campaign stamp card \"Harvest festival\" "
                     "with its second stamp pressed new fifteen seconds after the scripted map change\n"
                     "arch rooms: --map-arch-rooms 1 starts the sunken hall three seconds after the scripted map "
                     "change and takes the character onto the arch map (80260000, kind 11), into the centre room "
                     "with four halls around it; the capture's cast (two gate stones and a rabbit) and the party "
                     "mate Mira stand in the room, so the minimap draws the room with them and the world map the "
                     "rooms; --map-arch-rooms 2 puts the character in the great hall instead (a 256-cell room)\n"
                     "recapture gauges: --map-gauges 1 sends the recapture gauges of three areas of the third "
                     "continent (7116: the Ashen march 37 %%, the Salt flats 100 %%, the Old quarry 64 %%) ten seconds "
                     "after the first map entry; the world map opens and its third tab shows them\n"
                     "map gates: the meadow's east gate (60, 50) leads to Harrow ford (6, 50) and the ford's west "
                     "gate (4, 50) back to the meadow (58, 50); a character that walks onto a gate cell (on foot or on "
                     "a route from the minimap, the world map, the auto-run window or the navigation panel) changes "
                     "map and walks on\n"
                     "boss gauge: --chara-boss 1 opens the story field after the map change with its boss, a "
                     "training dummy at 70 of 100 hit points three cells above the character, followed by the boss "
                     "gauge (seven of ten segments); right-clicking Brandt and choosing his equipment shows what he "
                     "wears\n"
                     "field movie: --field-movie PATH shows the movie at PATH (a file or a stream address) on the "
                     "meadow's theater screen, eight cells north of the entry cell, after the map change (6800 commands "
                     "20 and, three seconds later, 40)\n"
                     "partner on the field: --chara-partner 1 brings the worn ember fox out beside the character after "
                     "the map change with half an hour of heal time, which its information plate (the middle button on "
                     "it) counts down in minutes\n"
                     "area skill: --field-area-skill 1 lets embers fall on the character's entry cell every twelve "
                     "seconds after the map change: a bonfire stands there, a second and a half later the character "
                     "flares, the ground glows and 14 damage rises; the bonfire leaves after four seconds\n"
                     "guide marker: --guide-marker 1 sets the guide marker after the map change, an arrow at the "
                     "character's feet turned towards cell (24, 30); it is cleared thirty seconds later\n"
                     "DEM parts: --dem-parts 1 gives the character eight DEM parts in the bag and four worn, and "
                     "opens the DEM part switch after the map change (parts put on and taken off are granted); "
                     "--dem-cost 1 opens the DEM cost window with 30 EP to raise the cost with; --dem-equip 1 makes "
                     "the character a DEM whose parts (four worn) arrive after the map change without the part switch, "
                     "for the equipment window's part places\n"
                     "war result: --war-result 1 hands out two war orders and ends an offence war after the map change: "
                     "the result window, then "
                     "the capture reception; its OK (7112) is granted (7113) and the fort's recovery announced\n"
                     "knight war: --knight-war 1 plays a knight war after the map change, a step every twelve seconds: "
                     "the group battle entries, the castle war entries, the battle (east army, a favour and a hardship "
                     "rule, a handicap, supply crates) and its result with two prize tables\n"
                     "mannequins: with --mannequins 1 the mannequin manager opens a few seconds after the scripted "
                     "map change: five slots, two open (the first dressed), clothes, option items and a mannequin key "
                     "in the bag; dressing, opening a slot and registering options are answered\n"
                     "news page: with --news-page 1 the town crier's page (served by the realm over HTTP on "
                     "127.0.0.1) opens in the web-page window a few seconds after the scripted map change\n"
                     "help pages: the pages of the client's help button, served on 127.0.0.1 at the port the sample "
                     "data names (--help-port, 47610 unless given; a free port when it is taken)\n"
                     "stylist Maren: the look shop, the iris card lottery (3 star tickets, 1 festival ticket) "
                     "or the looks she keeps for the character\n"
                     "social lists: friends Brandt (on line) and Ilse (off line); the ring Oakshield with Brandt and "
                     "Wren; Brandt's party invitation; inviting Brandt or Wren forms a party; blocked names are kept\n"
                     "knight war: the world holds one, so the job chat offers channel 5 and the job chat log its sixth "
                     "button\n"
                     "recruitment board: Brandt's and Wren's party postings (type 1) and Wren's mentor posting "
                     "(type 4); asking her as a mentor is taken and the bond list (the friend window's bond tab) "
                     "gains her\n"
                     "card room: the game room \"Card table\" with Brandt; its start button deals a card game "
                     "(plays, passes, ranks, trades between games; each of the player's moves is timed with a "
                     "30-second countdown); in a minigame room the player creates, Brandt sits down and the "
                     "owner's start button deals the same game\n"
                     "flying garden: --garden-scene 1 opens the own garden's warehouse after the map change "
                     "(potions, a blade, food, a helm; 40 places); items go in and out; its furniture stands in the "
                     "garden and moves from its menu (the furniture set window; locks granted, moves answered); the "
                     "ring's castle \"Skyhold\" is reported (the friend list's castle button shows it) and the castle list "
                     "opens (18 castles on two pages; admission granted, refused for keyed castles of other rings)\n"
                     "flying castle: --castle-scene 1 enters the own ring's castle in the sky after the map change "
                     "(the castle view's button at the top right); a marble floor and a tapestry wall stand first in the "
                     "bag and, used there, open the castle equipment and are set; with the garden scene a red roof "
                     "and a lantern stand stand first in the bag for the garden equipment and the furniture placement\n"
                     "castle farm: --farm-scene 1 enters the own ring's castle after the map change; its eleven beds "
                     "(the character's turnips and ripe melons, Brandt's turnips, a visitor's melons ripe for eight days, "
                     "empty beds) are reported, a turnip and a melon seed join the bag and the farm entry of the window "
                     "menu opens the crop information of farm group 0 (farm serials 1600..1604); five seconds later the ripe melons are harvested "
                     "(the crop list) and ten seconds after it the farm guide book opens (the category \"Field crops\", two "
                     "pages; turnips, melons and a golden turnip in the bag to register); sowing, care of a bed or a "
                     "group, harvests and the book's pages, registrations and reward are answered\n"
                     "castle expansions: --castle-expansion 1 reports the castle's 4000 EX points and opens the "
                     "expansion shop after the map change (three categories; the garden gate and the awning "
                     "obtained, the lantern hall, the sky dock, the bazaar tent and the great hall to obtain); a "
                     "request is granted while the points last and refused for an expansion out of reach\n"
                     "laboratory: --garden-labo 1 opens the elekitel laboratory card (a text, the character's name "
                     "and two numbers) after the map change, with --castle-expansion 1 once the shop is closed\n"
                     "fishing spot: --fishing-scene 1 puts a bamboo fishing rod in the character's hand after the map "
                     "change, with earthworm and shrimp baits and a carp in the bag (serials 1724..1727): the bait window "
                     "opens with the earthworms; four seconds later the fish guide book opens (\"River\" with two pages, "
                     "\"Sea\" with one; a River fish not caught yet, the second River page's reward to take) and once the "
                     "book is closed the lobby tells the fishing ranking (eleven anglers); baits put on and taken off, the book's pages "
                     "and rewards are answered\n"
                     "stalls: Marla keeps one beside the character (double-click her); the character may open its own\n"
                     "cash and point shops: the chat lines /vcashshop and /ncshop (or the shortcut menu) open them; "
                     "--cash-shop 1 opens the cash shop after the map change, 2 the point shop in points, 3 in gold, 4 the "
                     "cash shop and, once it closes, the point shop in gold; "
                     "purchases come into the bag, gifts are answered\n"
                     "try-on: the merchant's helm, armour and swords (and the cash shop's coat) try on in the "
                     "try-on window\n"
                     "hair try-on: the chat line /hairticket hands over a wave and a braid ticket and opens the hair "
                     "try-on for them, /hairsalon opens the hairdresser, /haircatalogue the hair catalogue "
                     "(--hair-try-on 1, 2 or 3 opens them after the map change); changes with the tickets or at the "
                     "hairdresser are granted\n"
                     "face change: /faceticket hands over a face ticket (use it from the bag to choose a face), "
                     "/winklesson a wink lesson that opens the emotion choice (--face-change 1 or 2 hands them over after "
                     "the map change, after the hair try-on has closed when both are given; --cash-shop then waits "
                     "for them to close); the chosen face is granted\n"
                     "item transforms: the bag holds an ember blade (alone or with a moon charm and a star shard), an "
                     "iron lance (two transforms to choose from), an ash staff (with a moon charm) and a flame blade "
                     "to undo; the transform button of their details starts it, fitting requests are carried out\n"
                     "recycling: the menu's Recycle opens the point window (gauge at 49 percent, 999,999,800 points) and the "
                     "delivery window; bent nails, a cracked pot and old boots in the bag earn points, each delivery "
                     "fills the gauge by 20 percent and a full gauge starts an hour's campaign with three advantages; "
                     "--craft-services 1 puts these pieces first in the bag and opens the recycle windows after the "
                     "map change\n"
                     "ancient arch: --ancient-arch 1 offers three captures after the map change; a chosen capture "
                     "moves the character onto the arch map with its information window; there the hall guards light two "
                     "ground effects, their boss (the training dummy) stands three cells above the character and the "
                     "capture gains ten minutes\n"
                     "another-world talk: --another-talk 1 has the Seer (talk 402, long voice clips) and then the "
                     "Warden (talk 401, short clips, lower priority, so it waits its turn) speak in the another-world "
                     "talk window after the map change\n"
                     "another-world group: --another-group 1 makes the character the leader of a group with Brandt "
                     "and Marla and opens the order list after the map change; a chosen capture is taken and both "
                     "members then get ready; start, ready marks, removing a member and leaving are answered\n"
                     "unit formation: --unit-setting 1 puts two foxes and two owls (partner items) in the bag and "
                     "answers the unit setting window's slot requests with each partner's values; with "
                     "--another-group 1 the order list's unit button opens the window on the rift's units\n"
                     "PVP ranking: --pvp-ranking 1 opens the main menu's PVP ranking (at 8, 40) after the map change; the "
                     "lobby answers with ten ranked players (two share rank 1, a DEM in fourth place) and their "
                     "bonuses, and answers the window's refresh\n"
                     "abyss: --abyss 1 lists three abyss teams after the map change (the locked one takes the "
                     "password \"abyss\"); registering founds a team; closing the list brings the ranking and a "
                     "mission on floor 7\n"
                     "adventure mode: --adventure 1 has the keeper tell of the another-world book in the adventure "
                     "window after the map change\n"
                     "story field: --story-field 1 opens the old mill's team battle after the map change; orders, "
                     "move targets and revives are answered, the third order clears it; with --story-field-map 1 "
                     "the character is first moved onto the old mill's story field map, where the information "
                     "window counts the field down and lists its gimmicks\n"
                     "story field choice: --story-select 1 offers the story fields of kind 2 after the map change "
                     "(the old mill and the mill's bandits open); the four partners of the unit formation are in "
                     "the bag and the unit setting window's slot requests are answered; the choice is answered with "
                     "the visitor list (the character and every other party member, kept out by the field's "
                     "conditions), and the entry moves the character onto the old mill's map, where the story "
                     "field plays\n"
                     "recapture war: --recapture 1 sends the war timer and four contested maps (the character's own "
                     "among them) after the map change; the recapture gauge window opens and the gauges move every "
                     "five seconds\n"
                     "story field rooms: --story-room 1 opens the room list after the map change (Brandt's open "
                     "room, Wren's room with the password \"mill\", Ilse's full room that plays); joins are answered; "
                     "the list's create button opens a room of the old mill chapter that Brandt joins; ready, edit, "
                     "kick, start and leave are granted\n"
                     "daily dungeon: --daily-dungeon 1 offers the mossy cellar and the ember vault after the map change "
                     "and on the menu's request; the choice is noted\n"
                     "card selection: --card-select 1 asks which of three owned items to offer (1529 of kind 0) "
                     "after the map change; the answer is logged\n"
                     "card holder: --card-holder 1 opens Rowan's album of Iris cards after the map change; page "
                     "requests and take-outs are answered, closing it files three cards into it\n"
                     "material windows: --material-scene 1, 2 or 3 opens the card slot extension, the DEM "
                     "reinforcement or the Iris card assembly (1: each closing opens the next) with a sword, a helm, stones, crystals, charms and "
                     "12 Ember fox cards; every request is granted; 4: a sword with iris cards in its slots (the card "
                     "button of its details opens the card slots) and cards to set\n"
                     "smith's improvements: re-fortify an item (the Warden's mail at +2: two picks among four "
                     "status kinds, each previewed, the re-fortify granted once both are made)\n"
                     "set expansion: --set-expansion 1 offers a castle object's expansions (stall awning, lantern "
                     "hall) after the map change; their details are answered and setting one is granted\n"
                     "item exchange: --item-exchange 1 hands over an old charm, a charm and gems and opens the "
                     "charm exchange after the map change; each exchange is granted\n"
                     "possession catalogue: other characters offer their items (right hand: seven over two "
                     "pages, left hand: three, armour: one the item table does not know); a pick or an update "
                     "answers the offer's possession status and its owner's cell\n"
                     "transmigration: the equipment window's transmigration button (or --transmigration 1, a few "
                     "seconds after the map change) opens the privilege view; choices are kept, privilege items "
                     "granted, levels granted one at a time up to 110\n"
                     "motion lesson: --motion-try 1 offers the festival dance book's three motions to learn a few "
                     "seconds after the map change (the motion preview); a chosen motion is granted once, one "
                     "already learned refused\n"
                     "preview items: --try-items 1 puts the sable owl (a partner whose details offer to possess "
                     "the worn weapon, shield, pendant or coat; possessing is granted), a dusk hair dye (its details "
                     "try it on) and the festival dance book into the inventory after the map change\n"
                     "titles: Newcomer, Wanderer (new) and Brave held, Sharp Eye earned at the entry (its notice), "
                     "Rune Seeker's progress answered; the worn and composed titles are kept\n"
                     "mail: a mail from Brandt and a gift from Ilse wait at the login; the gift is received (its "
                     "items come into the bag, serials 1910-1919) or declined on the game server; mail to Rowan "
                     "comes back\n"
                     "partner protection: Rosa's room \"Gate keepers\" and Ivo's \"Quiet well\" (password \"fox\") to "
                     "view and join, or a room of one's own; getting ready takes the room to its stage map (map "
                     "110010000), where the master starts it (the player with the start button when he leads the "
                     "room): the gate stone to protect, two waves (the first shows its banner at the top of the "
                     "screen for four seconds), the partner's respawn wait (the last wave "
                     "comes a few seconds after the partner is asked back), the wall the party placed (its "
                     "right-click menu breaks it: it falls at once), the result; its OK "
                     "brings the character back; --partner-protect 1 offers the room list after the map change and "
                     "has the master take a joined room to its stage\n"
                     "partner AI type: the worn ember fox acts by AI type 1 (\"/ui_simple_ai\" or the shortcut menu "
                     "opens its window); a change to types 0..3 is taken and answered, the fifth type is refused; "
                     "the window's help icon opens the fox's custom AI\n");
        return 2;
    }
    // What each scene turn starts from.
    const Options commandLine = options;
    if (nmw_initialize() != 0) {
        std::fprintf(stderr, "vyr_realm: the middleware did not start\n");
        return 1;
    }
    realm::SetRecordTrace(options.trace);
    realm::GamePeerScript game_script;
    game_script.userId = options.user;
    game_script.passwordText = Md5HexString(options.password.c_str());
    game_script.password = options.password;
    game_script.fieldEvents = true;
    game_script.fieldCharacters = true;
    game_script.fieldShow = options.fieldShow;
    game_script.answerLogoutFinish = true;
    realm::GamePeer game(game_script);
    game.SetProtectStageMap(realm::kRealmProtectStageMapId);
    LobbyPeer lobby(options.lobbyPort);
    // The own ring's emblem, which the client asks for once it sees a
    // member: name plates and the players' badges show it.
    lobby.emblems[realm::kRealmRingId] = {1, realm::RealmEmblemPng(0xFF2E7D32)};
    AccountPeer account(options.accountPort);
    if (!game.Start() || !lobby.IsListening() || !account.IsListening()) {
        std::fprintf(stderr, "vyr_realm: cannot listen on the ports given\n");
        return 1;
    }
    lobby.accounts = {{options.user, options.password}};
    // Race, sex, name and job differ; the job, levels and map are those the
    // game server enters each with. Rowan is a joker (a human: the DEM body
    // has no job); the second character a swordman who took the joint job
    // of the wardens.
    RealmCharacter rowan;
    rowan.name = "Rowan";
    rowan.race = static_cast<uint8_t>(options.demEquip ? 3 : 0);
    if (!options.demEquip) {
        rowan.job = kRealmJoker;
        rowan.tierLevels = {10, 0, 0, rowan.jobLevel};
    }
    lobby.characters = {rowan};
    if (!options.secondCharacter.empty()) {
        RealmCharacter second;
        second.name = options.secondCharacter;
        second.sex = 1;
        second.job = kRealmSwordman;
        second.jointJob = kRealmWardenJointJob;
        second.tierLevels = {8, 0, 0, 0};
        lobby.characters.push_back(second);
    }
    lobby.gamePort = game.Port();
    lobby.cardRoom = options.cardRoom;
    lobby.cardLobby = options.cardLobby;
    lobby.players = realm::SocialLobbyPlayers();
    lobby.startFriends = realm::SocialLobbyFriends();
    lobby.waitingMail = realm::SocialWaitingMail();
    lobby.waitingGifts = realm::SocialWaitingGifts();
    game.Script().giftContents = [&lobby](uint32_t giftId) {
        std::vector<std::pair<uint32_t, uint16_t>> items;
        for (const LobbyPeer::WaitingGift& g : lobby.waitingGifts) {
            if (g.id != giftId) continue;
            for (size_t i = 0; i < g.items.size() && i < g.counts.size(); ++i) {
                if (g.items[i] != 0) items.emplace_back(g.items[i], g.counts[i]);
            }
        }
        return items;
    };
    lobby.AddChatroom(realm::kSocialRoomTitle, realm::kSocialRoomText);
    lobby.AddChatroom(realm::kLockedRoomTitle, realm::kLockedRoomText, realm::kLockedRoomPassword);
    game.Script().enteringCharacter = [&lobby, bingo = options.bingo] {
        realm::EnteringCharacter own = lobby.SelectedCharacterEntry();
        if (bingo) own.flags |= 0x8;  // the bingo event runs
        own.knightWarFlag = 1;        // the world holds a knight war: job channel 5 is open
        return own;
    };
    account.accounts = {{options.user, options.password}};
    account.servers = {{"Realm", "127.0.0.1:" + std::to_string(lobby.Port())}};
    std::printf("account server 127.0.0.1:%d, lobby 127.0.0.1:%d, game 127.0.0.1:%d\n", account.Port(), lobby.Port(),
                game.Port());
    std::printf("server.lst line: Realm,127.0.0.1:%d\n", account.Port());
    std::fflush(stdout);
    // Each login that reaches a server is told on the terminal.
    int account_logins = 0, lobby_logins = 0, entries = 0, map_entries = 0;
    size_t records_seen = 0, whispers_seen = 0, rooms_seen = 0, mail_read_seen = 0;
    std::string slots = SlotNames(lobby);
    realm::SocialSession social;
    bool ringSent = false;
    bool lookShopSent = false;
    uint32_t lookShopAt = 0;
    bool jobSwitchSent = false;
    bool charaPartnerSent = false;
    realm::AreaSkillKeeper areaSkill;
    bool migrationSent = false;
    bool motionTrySent = false;
    bool tryItemsSent = false;
    uint32_t motionTryAt = 0;
    uint32_t migrationAt = 0;
    uint32_t jobSwitchAt = 0;
    bool timedItemSent = false;
    bool certificateSent = false;
    bool protectListSent = false;
    uint32_t protectListAt = 0;
    bool protectStageMoved = false;
    uint32_t protectStageAt = 0;
    uint32_t certificateAt = 0;
    bool lotterySent = false;
    uint32_t lotteryAt = 0;
    bool lookChangeSent = false;
    uint32_t lookChangeAt = 0;
    bool mannequinsSent = false;
    uint32_t mannequinsAt = 0;
    bool archSent = false;
    bool archArrivalSent = false;
    bool abyssSent = false;
    bool anotherTalkSent = false;
    bool anotherGroupSent = false;
    uint32_t anotherGroupAt = 0;
    realm::AnotherGroupKeeper anotherGroup;
    realm::UnitSettingKeeper unitSetting;
    bool pvpRankingSent = false;
    bool fieldMovieSent = false;
    uint32_t fieldMoviePlayMs = 0;  // when the loaded movie is to play; 0 before the load and after the play
    uint32_t anotherTalkAt = 0;
    uint32_t abyssAt = 0;
    bool adventureSent = false;
    uint32_t adventureAt = 0;
    uint32_t archAt = 0;
    realm::ItemSession items;
    // The mannequins' clothes, option items and key come only with their scene.
    if (options.mannequins) items.AddToBag(realm::MannequinBagItems());
    // The partners of the unit formation (the story field window edits it too).
    if (options.unitSetting || options.storySelect) items.AddToBag(realm::UnitSettingKeeper::BagItems());
    realm::FarmKeeper farm;
    realm::FishKeeper fish;
    int32_t fishStep = 0;  // 0 waiting, 1 rod in hand, 2 book open, 3 ranking told
    uint32_t fishAt = 0;
    int32_t farmStep = 0;  // 0 waiting, 1 castle entered, 2 beds and window sent, 3 harvested, 4 book open
    int32_t farmEntry = 0;
    uint32_t farmAt = 0;
    if (options.craftServices) items.PutServicePiecesFirst();
    if (options.castleScene) items.PutScenePiecesFirst(realm::RealmCastleBagPieces());
    if (options.gardenScene) items.PutScenePiecesFirst(realm::RealmGardenBagPieces());
    bool craftServicesSent = false;
    uint32_t craftServicesAt = 0;
    realm::MapSession mapEvents;
    realm::NaviAnswers navi;
    realm::DemicPanelSession demic;
    bool demicSent = false;
    realm::DemCustomSession demCustom;
    bool demPartsSent = false;
    bool demCostSent = false;
    bool setExpansionSent = false;
    realm::CastleShopKeeper castleShop;
    bool castleShopSent = false;
    bool laboSent = false;
    bool itemExchangeSent = false;
    realm::CardHolderSession cardHolder;
    bool cardHolderSent = false;
    bool cardSelectSent = false;
    realm::ChipWarehouseSession chipWarehouse;
    bool chipWarehouseSent = false;
    realm::ChipShopSession chipShop;
    bool chipShopSent = false;
    uint32_t guideMarkerClearAt = 0;
    bool guideMarkerSent = false, guideMarkerCleared = false;
    uint32_t campaignStampsAt = 0;
    bool campaignStampsSent = false;
    uint32_t mapGaugesAt = 0;
    bool mapGaugesSent = false;
    uint32_t mapWarMarksAt = 0;
    bool mapWarMarksSent = false;
    int mapAbyssEntry = 0;  // the map entry on the abyss floor
    bool mapAbyssSent = false;
    uint32_t mapArchRoomsAt = 0;
    int mapArchRoomsEntry = 0;  // the map entry the arch's rooms wait for
    bool mapArchRoomsSent = false;
    realm::CashShopSession cashShop;
    bool cashShopSent = false;
    realm::HairSalonSession hairSalon;
    bool hairTryOnSent = false;
    uint32_t hairTryOnAt = 0;
    realm::FaceChangeSession faceChange(realm::kOwnObjectIdBase);
    bool faceChangeSent = false;
    uint32_t faceChangeAt = 0;
    bool pointShopSent = false;
    realm::MaterialSession materials;
    realm::CardReplaceSession cardSlots;
    bool materialSent = false;
    int materialStage = 0;
    // The scene's unasked windows, queued at the map change and opened by
    // the scene gap.
    std::vector<std::function<void()>> sceneWindows;
    bool sceneWindowsQueued = false;
    uint32_t sceneWindowsFrom = 0;
    size_t sceneWindowsOpened = 0;
    realm::StoryFieldSession storyField;
    bool storyFieldSent = false;
    int storyFieldMapEntry = 0;  // the map entry the field waits for on its own map
    bool storySelectSent = false;
    realm::RecaptureWar recapture;
    realm::KnightWarSession knightWar;
    realm::WarResultSession warResult;
    realm::StoryRoomKeeper storyRooms;
    realm::DailyDungeonDesk dailyDungeon;
    bool dailyDungeonSent = false;
    bool storyRoomsSent = false;
    uint32_t recaptureDueMs = 0;
    realm::StallKeeper stalls;
    realm::NewsPage news;
    realm::HelpPages help(static_cast<uint16_t>(options.helpPort >= 0 && options.helpPort <= 65535 ? options.helpPort : 0));
    std::printf("help pages: %s\n", help.IsServing() ? help.Url().c_str() : "not served");
    // Marla stands at her stall a moment after every map entry.
    int stall_entries = 0;
    uint32_t stall_due_ms = 0;
    for (;;) {
        nmw_poll();
        game.Tick(platform::TimeGetTime());
        // A scene turn due at this map entry opens its scenes anew.
        if (auto turn = options.sceneTurns.Due(game.Log().mapEntries)) {
            // The client taken in again from the selection has lost its bag:
            // it comes again before the scene, whose windows show it.
            if (turn->first > 0) game.Send(realm::ItemListRecord(items.Bag()));
            StartSceneTurn(turn->second, commandLine, &options);
            demicSent = cardHolderSent = cardSelectSent = chipWarehouseSent = chipShopSent = false;
            demPartsSent = demCostSent = materialSent = false;
            materialStage = 0;
            jobSwitchSent = migrationSent = motionTrySent = false;
            jobSwitchAt = migrationAt = motionTryAt = 0;
            cashShop = {};
            cashShopSent = hairTryOnSent = faceChangeSent = pointShopSent = false;
            hairTryOnAt = faceChangeAt = 0;
            lookShopSent = lotterySent = lookChangeSent = false;
            lookShopAt = lotteryAt = lookChangeAt = 0;
            timedItemSent = setExpansionSent = itemExchangeSent = false;
            adventureSent = anotherTalkSent = anotherGroupSent = abyssSent = false;
            adventureAt = anotherTalkAt = anotherGroupAt = abyssAt = 0;
            knightWar = {};
            warResult = {};
            std::printf("game server: scene turn %zu of %zu\n", turn->first + 1, options.sceneTurns.Count());
            std::fflush(stdout);
        }
        help.Serve();
        if (options.newsPage) {
            news.Tick(platform::TimeGetTime(), game.Log().mapEntries > 1,
                      [&game](const std::vector<uint8_t>& record) { return game.Send(record); });
        }
        social.Tick(
            // After the field events' scripted map change (the second map
            // entry), when the field players stand around the character again.
            platform::TimeGetTime(), game.Log().mapEntries > 1,
            [&game](const std::vector<uint8_t>& record) { return game.Send(record); },
            [&lobby](const RealmRecord& record) { return lobby.Send(lobby.LastConnection(), record); });
        // The own ring with its members, once the character stands on the field.
        if (!ringSent && game.Log().mapEntries > 1) ringSent = game.SendOwnRing();
        // The look shop, unasked, a few seconds after the scripted map change.
        if (options.lookShop && !lookShopSent && game.Log().mapEntries > 1) {
            if (lookShopAt == 0) lookShopAt = platform::TimeGetTime() + 6000;
            if (platform::TimeGetTime() >= lookShopAt) {
                lookShopSent = game.Send(realm::ItemSelectListRecord("", {}, {}, 4, 0, ""));
            }
        }
        // The keeper's job switch offer, unasked, a few seconds after the
        // scripted map change (otherwise it follows a reported errand).
        if (options.transmigration && !migrationSent && game.Log().mapEntries > 1) {
            if (migrationAt == 0) migrationAt = platform::TimeGetTime() + 4000;
            if (platform::TimeGetTime() >= migrationAt) migrationSent = game.Send(game.Migration().OpenRecord());
        }
        // The preview and possession items, once the character stands on the field.
        if (options.tryItems && !tryItemsSent && game.Log().mapEntries > 1) {
            tryItemsSent = true;
            for (const std::vector<uint8_t>& record : realm::TryItemsKeeper::InventoryRecords())
                tryItemsSent = game.Send(record) && tryItemsSent;
        }
        // The festival dance lesson, unasked, a few seconds after the map change.
        if (options.motionTry && !motionTrySent && game.Log().mapEntries > 1) {
            if (motionTryAt == 0) motionTryAt = platform::TimeGetTime() + 4000;
            if (platform::TimeGetTime() >= motionTryAt) motionTrySent = game.Send(realm::MotionTryKeeper::OfferRecord());
        }
        if (options.fieldAreaSkill && game.Log().mapEntries > 1 && game.HasClient()) {
            const realm::EnteringCharacter own = lobby.SelectedCharacterEntry();
            for (const std::vector<uint8_t>& record :
                 areaSkill.Tick(platform::TimeGetTime(), own.objectId, own.cellX, own.cellY))
                game.Send(record);
        }
        if (options.charaPartner && !charaPartnerSent && game.Log().mapEntries > 1) {
            const realm::EnteringCharacter own = lobby.SelectedCharacterEntry();
            charaPartnerSent = true;
            for (const std::vector<uint8_t>& record : realm::PartnerOnFieldRecords(own.objectId, own.cellX, own.cellY))
                charaPartnerSent = game.Send(record) && charaPartnerSent;
        }
        if (options.jobSwitch && !jobSwitchSent && game.Log().mapEntries > 1) {
            if (jobSwitchAt == 0) jobSwitchAt = platform::TimeGetTime() + 6000;
            if (platform::TimeGetTime() >= jobSwitchAt) jobSwitchSent = game.Send(realm::JobSwitchOfferRecord());
        }
        // The bond certificate with the partner, unasked.
        if (options.bondCertificate && !certificateSent && game.Log().mapEntries > 1) {
            if (certificateAt == 0) certificateAt = platform::TimeGetTime() + 4000;
            if (platform::TimeGetTime() >= certificateAt) {
                certificateSent = game.Send(realm::PartnerProofWindowRecord(1, "Ember fox"));
            }
        }
        // The partner-protect room list, unasked.
        if (options.partnerProtect && !protectListSent && game.Log().mapEntries > 1) {
            if (protectListAt == 0) protectListAt = platform::TimeGetTime() + 4000;
            if (platform::TimeGetTime() >= protectListAt) {
                protectListSent = game.Send(realm::PartnerProtectRealm::ReloadRecord());
            }
        }
        // Once the character joined a room, its master takes the room to the
        // stage map a few seconds later; the stage's own steps follow.
        if (options.partnerProtect && !protectStageMoved && game.Protect().InRoom()) {
            if (protectStageAt == 0) protectStageAt = platform::TimeGetTime() + 8000;
            if (platform::TimeGetTime() >= protectStageAt) protectStageMoved = game.MoveProtectRoomToStage();
        }
        game.TickProtect(platform::TimeGetTime());
        // The card lottery, unasked, as well (after the look shop closed when
        // that opens too).
        if (options.irisLottery && !lotterySent && game.Log().mapEntries > 1 &&
            (!options.lookShop || game.Stylist().Closes() > 0)) {
            if (lotteryAt == 0) lotteryAt = platform::TimeGetTime() + 6000;
            if (platform::TimeGetTime() >= lotteryAt) lotterySent = game.Send(realm::IrisGachaOpenRecord(false));
        }
        // The looks she keeps, once the windows opened before have closed.
        if (options.lookChange && !lookChangeSent && game.Log().mapEntries > 1 &&
            (!options.lookShop || game.Stylist().Closes() > 0) &&
            (!options.irisLottery || game.Stylist().LotteryCloses() > 0)) {
            if (lookChangeAt == 0) lookChangeAt = platform::TimeGetTime() + 3000;
            if (platform::TimeGetTime() >= lookChangeAt) lookChangeSent = game.Send(realm::StylistLookListRecord());
        }
        // The mannequin manager, unasked, with the store it shows.
        if (options.mannequins && !mannequinsSent && game.Log().mapEntries > 1) {
            if (mannequinsAt == 0) mannequinsAt = platform::TimeGetTime() + 4000;
            if (platform::TimeGetTime() >= mannequinsAt) {
                mannequinsSent = true;
                for (const std::vector<uint8_t>& record : game.Mannequins().ManagerRecords())
                    mannequinsSent = game.Send(record) && mannequinsSent;
            }
        }
        // On the arch map: the hall guards' boss and more time.
        if (options.ancientArch && archSent && !archArrivalSent && game.Log().mapEntries > 2) {
            const realm::EnteringCharacter own = lobby.SelectedCharacterEntry();
            archArrivalSent = true;
            for (const std::vector<uint8_t>& record : realm::AncientArchKeeper::ArrivalRecords(own.cellX, own.cellY))
                archArrivalSent = game.Send(record) && archArrivalSent;
            std::printf("game server: arch arrival sent\n");
            std::fflush(stdout);
        }
        // The ancient arch captures, unasked.
        if (options.ancientArch && !archSent && game.Log().mapEntries > 1) {
            if (archAt == 0) archAt = platform::TimeGetTime() + 5000;
            if (platform::TimeGetTime() >= archAt) {
                archSent = true;
                for (const std::vector<uint8_t>& record : realm::AncientArchKeeper::OfferRecords()) {
                    archSent = game.Send(record) && archSent;
                }
            }
        }
        // The another-world group and its order list, unasked.
        if (options.anotherGroup && !anotherGroupSent && game.Log().mapEntries > 1) {
            if (anotherGroupAt == 0) anotherGroupAt = platform::TimeGetTime() + 5000;
            if (platform::TimeGetTime() >= anotherGroupAt) {
                anotherGroupSent = true;
                for (const std::vector<uint8_t>& record : realm::AnotherGroupKeeper::OpeningRecords())
                    anotherGroupSent = game.Send(record) && anotherGroupSent;
            }
        }
        // The another-world talks, unasked: the higher one first, the lower one waits.
        if (options.anotherTalk && !anotherTalkSent && game.Log().mapEntries > 1) {
            if (anotherTalkAt == 0) anotherTalkAt = platform::TimeGetTime() + 10000;
            if (platform::TimeGetTime() >= anotherTalkAt) {
                anotherTalkSent = game.Send(realm::ScalarRecord(8116, {{2, tools::kSampleSeerTalk}})) &&
                                  game.Send(realm::ScalarRecord(8116, {{2, tools::kSampleWardenTalk}}));
            }
        }
        // The abyss team list, unasked.
        if (options.abyss && !abyssSent && game.Log().mapEntries > 1) {
            if (abyssAt == 0) abyssAt = platform::TimeGetTime() + 4000;
            if (platform::TimeGetTime() >= abyssAt) abyssSent = game.Send(realm::AbyssKeeper::ReloadRecord());
        }
        // The keeper's tale in adventure mode, unasked.
        if (options.adventure && !adventureSent && game.Log().mapEntries > 1) {
            if (adventureAt == 0) adventureAt = platform::TimeGetTime() + 8000;
            if (platform::TimeGetTime() >= adventureAt) {
                adventureSent = true;
                for (const std::vector<uint8_t>& record : realm::AdventureSceneRecords())
                    adventureSent = game.Send(record) && adventureSent;
            }
        }
        if (options.campaignStamps && !campaignStampsSent && game.Log().mapEntries > 1) {
            if (campaignStampsAt == 0) campaignStampsAt = platform::TimeGetTime() + 15000;
            if (platform::TimeGetTime() >= campaignStampsAt) campaignStampsSent = game.Send(realm::CampaignStampRecord());
        }
        if (options.mapGauges && !mapGaugesSent && game.Log().mapEntries > 0) {
            if (mapGaugesAt == 0) mapGaugesAt = platform::TimeGetTime() + 10000;
            if (platform::TimeGetTime() >= mapGaugesAt) mapGaugesSent = game.Send(realm::RecaptureGaugeRecord());
        }
        if (options.mapWarMarks && !mapWarMarksSent && game.Log().mapEntries > 1) {
            if (mapWarMarksAt == 0) mapWarMarksAt = platform::TimeGetTime() + 6000;
            if (platform::TimeGetTime() >= mapWarMarksAt) {
                mapWarMarksSent = true;
                for (const std::vector<uint8_t>& record : realm::MapWarMarkRecords())
                    mapWarMarksSent = game.Send(record) && mapWarMarksSent;
            }
        }
        if (options.mapAbyss && mapAbyssEntry == 0 && game.Log().mapEntries > 1) {
            const realm::EnteringCharacter own = lobby.SelectedCharacterEntry();
            if (game.Send(realm::MapAbyssEntryRecord(own.cellX, own.cellY))) mapAbyssEntry = game.Log().mapEntries + 1;
        }
        if (options.mapAbyss && !mapAbyssSent && mapAbyssEntry > 0 && game.Log().mapEntries >= mapAbyssEntry) {
            const realm::EnteringCharacter own = lobby.SelectedCharacterEntry();
            mapAbyssSent = true;
            for (const std::vector<uint8_t>& record : realm::MapAbyssFloorRecords(own.objectId, own.name))
                mapAbyssSent = game.Send(record) && mapAbyssSent;
        }
        // The map windows' arch: the run and the move, then its rooms on arrival.
        if (options.mapArchRooms != 0 && !mapArchRoomsSent && game.Log().mapEntries > 1) {
            const realm::EnteringCharacter own = lobby.SelectedCharacterEntry();
            if (mapArchRoomsAt == 0) mapArchRoomsAt = platform::TimeGetTime() + 3000;
            if (mapArchRoomsEntry == 0 && platform::TimeGetTime() >= mapArchRoomsAt) {
                for (const std::vector<uint8_t>& record : realm::AncientArchKeeper::RoomRunEntryRecords(own.cellX, own.cellY))
                    game.Send(record);
                mapArchRoomsEntry = game.Log().mapEntries + 1;
            } else if (mapArchRoomsEntry > 0 && game.Log().mapEntries >= mapArchRoomsEntry) {
                for (const std::vector<uint8_t>& record :
                     realm::AncientArchKeeper::RoomRunRecords(options.mapArchRooms, own.cellX, own.cellY))
                    game.Send(record);
                mapArchRoomsSent = true;
                std::printf("game server: arch rooms sent (mode %d)\n", options.mapArchRooms);
                std::fflush(stdout);
            }
        }
        // The party mate, the search result and the markers the minimap shows.
        mapEvents.Tick(platform::TimeGetTime(), game.Log().mapEntries > 1,
                       [&game](const std::vector<uint8_t>& record) { return game.Send(record); });
        items.Tick(platform::TimeGetTime(), game.Log().mapEntries, options.itemScene,
                   [&game](const std::vector<uint8_t>& record) { return game.Send(record); });
        // The hour candle's life, once the bag stands.
        if (options.timedItem && !timedItemSent && items.BagSent()) {
            timedItemSent = true;
            for (const std::vector<uint8_t>& record : items.TimedCandleRecords()) timedItemSent = game.Send(record) && timedItemSent;
        }
        if (options.golemScene) {
            items.GolemSceneTick(platform::TimeGetTime(), game.Log().mapEntries,
                                 [&game](const std::vector<uint8_t>& record) { return game.Send(record); });
        }
        // The recycle windows open two seconds after the scene's transform
        // was answered, or three minutes after the map change.
        if (options.craftServices && !craftServicesSent && game.Log().mapEntries > 1) {
            const uint32_t now = platform::TimeGetTime();
            if (craftServicesAt == 0) craftServicesAt = now + 180000;
            if (items.TransformsAnswered() > 0 && craftServicesAt > now + 2000) craftServicesAt = now + 2000;
            if (now >= craftServicesAt) {
                craftServicesSent = true;
                for (const std::vector<uint8_t>& record : items.RecycleOpening()) game.Send(record);
            }
        }
        if (options.castleScene) {
            items.CastleSceneTick(platform::TimeGetTime(), game.Log().mapEntries,
                                  [&game](const std::vector<uint8_t>& record) { return game.Send(record); });
        }
        if (options.gardenScene) {
            items.GardenSceneTick(platform::TimeGetTime(), game.Log().mapEntries,
                                  [&game](const std::vector<uint8_t>& record) { return game.Send(record); });
        }
        if (options.itemExchange && !itemExchangeSent && game.Log().mapEntries > 1) {
            for (const std::vector<uint8_t>& record : items.OpenItemExchange()) game.Send(record);
            itemExchangeSent = true;
        }
        if (options.farmScene && farmStep < 4 && game.Log().mapEntries > 1) {
            const uint32_t now = platform::TimeGetTime();
            if (farmStep == 0) {
                farm = realm::FarmKeeper(lobby.SelectedCharacterEntry().characterId);
                if (game.Send(farm.CastleEntryRecord())) {
                    farmEntry = game.Log().mapEntries;
                    farmStep = 1;
                }
            } else if (farmStep == 1 && game.Log().mapEntries > farmEntry) {
                for (const std::vector<uint8_t>& record : farm.SeedRecords()) game.Send(record);
                game.Send(farm.BedsRecord());
                for (const std::vector<uint8_t>& record : farm.GroupWindowRecords()) game.Send(record);
                farmStep = 2;
                farmAt = now + 5000;
            } else if (farmStep == 2 && now >= farmAt) {
                for (const std::vector<uint8_t>& record : farm.Harvest(1)) game.Send(record);
                farmStep = 3;
                farmAt = now + 10000;
            } else if (farmStep == 3 && now >= farmAt) {
                game.Send(realm::FarmKeeper::BookOpenRecord());
                farmStep = 4;
            }
        }
        if (options.fishingScene && fishStep < 3 && game.Log().mapEntries > 1) {
            const uint32_t now = platform::TimeGetTime();
            if (fishStep == 0) {
                for (const std::vector<uint8_t>& record : fish.BagRecords()) game.Send(record);
                game.Send(realm::FishKeeper::RodInHandRecord(lobby.SelectedCharacterEntry().objectId));
                fishStep = 1;
                fishAt = now + 4000;
            } else if (fishStep == 1 && now >= fishAt) {
                game.Send(realm::FishKeeper::BookOpenRecord());
                fishStep = 2;
            } else if (fishStep == 2 && fish.BookClosed()) {
                lobby.Send(lobby.LastConnection(), RealmRecord(kLobbyMsgFishRanking)
                                                       .Strings(realm::FishKeeper::RankingNames())
                                                       .U32s(realm::FishKeeper::RankingScores()));
                fishStep = 3;
            }
        }
        if (options.setExpansion && !setExpansionSent && game.Log().mapEntries > 1) {
            game.Send(realm::SetExpansionListRecord());
            setExpansionSent = true;
        }
        if (options.castleExpansion && !castleShopSent && game.Log().mapEntries > 1) {
            for (const std::vector<uint8_t>& record : castleShop.OpeningRecords()) game.Send(record);
            castleShopSent = true;
        }
        // With the shop as well, the card waits until the shop is closed.
        if (options.gardenLabo && !laboSent && game.Log().mapEntries > 1 &&
            (!options.castleExpansion || castleShop.Closings() > 0)) {
            laboSent = game.Send(realm::LaboCardRecord());
        }
        if (options.demicScene && !demicSent && game.Log().mapEntries > 1) {
            for (const std::vector<uint8_t>& record : realm::DemicPanelOpeningRecords()) game.Send(record);
            demicSent = true;
        }
        if ((options.demParts || options.demEquip) && !demPartsSent && game.Log().mapEntries > 1) {
            const auto records = options.demParts ? demCustom.PartSwitchOpening() : demCustom.PartRecords();
            for (const std::vector<uint8_t>& record : records) game.Send(record);
            demPartsSent = true;
        }
        // With both, the cost window follows the part switch's close.
        if (options.demCost && !demCostSent && game.Log().mapEntries > 1 &&
            (!options.demParts || demCustom.PartSwitchCloses() > 0)) {
            for (const std::vector<uint8_t>& record : demCustom.CostOpening(lobby.SelectedCharacterEntry().objectId)) {
                game.Send(record);
            }
            demCostSent = true;
        }
        if (!options.fieldMovie.empty() && !fieldMovieSent && game.Log().mapEntries > 1) {
            fieldMovieSent = game.Send(realm::ScreenCommandRecord(realm::kScreenCommandLoadMovie, options.fieldMovie));
            fieldMoviePlayMs = platform::TimeGetTime() + 3000;
        }
        if (fieldMoviePlayMs != 0 && platform::TimeGetTime() >= fieldMoviePlayMs && game.HasClient()) {
            game.Send(realm::ScreenCommandRecord(realm::kScreenCommandPlayMovie, ""));
            fieldMoviePlayMs = 0;
        }
        // The ranking at the screen's top left, clear of the windows that follow.
        if (options.pvpRanking && !pvpRankingSent && game.Log().mapEntries > 1) {
            pvpRankingSent = game.Send(realm::EventOpenWindowRecord(1, 23, 8, 40, 0));
        }
        if (!sceneWindowsQueued && game.Log().mapEntries > 1) {
            sceneWindowsQueued = true;
            sceneWindowsFrom = platform::TimeGetTime();
            const auto sendAll = [&game](const std::vector<std::vector<uint8_t>>& records) {
                for (const std::vector<uint8_t>& record : records) game.Send(record);
            };
            if (options.cardLobby) {
                sceneWindows.push_back([&game] { game.Send(realm::EventOpenWindowRecord(1, 24, 0xFFFFFFFFu, 0xFFFFFFFFu, 0)); });
            }
            if (options.bingo) sceneWindows.push_back([&game, sendAll] { sendAll(game.Events().BingoRecords()); });
            if (options.theater) sceneWindows.push_back([sendAll] { sendAll(realm::EventKeeper::TheaterRecords()); });
            if (options.hartTrans) sceneWindows.push_back([&game] { game.Send(realm::EventKeeper::HartTransOpenRecord()); });
        }
        const uint32_t sceneGapMs = static_cast<uint32_t>(options.sceneGapSeconds) * 1000u;
        while (sceneWindowsOpened < sceneWindows.size() &&
               platform::TimeGetTime() - sceneWindowsFrom >=
                   sceneGapMs * static_cast<uint32_t>(sceneWindowsOpened + (sceneGapMs > 0 ? 1 : 0))) {
            sceneWindows[sceneWindowsOpened++]();
        }
        // The card selection question: which of three owned items goes on
        // (the answer, 1530, is logged with the other records).
        if (options.cardSelect && !cardSelectSent && game.Log().mapEntries > 1) {
            cardSelectSent = game.Send(realm::ItemSelectListRecord("Choose the card to offer", {1001, 1002, 1003}, {}, 0,
                                                                   0, ""));
        }
        if (options.cardHolder && !cardHolderSent && game.Log().mapEntries > 1) {
            for (const std::vector<uint8_t>& record : cardHolder.OpeningRecords()) game.Send(record);
            cardHolderSent = true;
        }
        if (options.chipWarehouse && !chipWarehouseSent && game.Log().mapEntries > 1) {
            for (const std::vector<uint8_t>& record : chipWarehouse.OpeningRecords()) game.Send(record);
            chipWarehouseSent = true;
        }
        // Played with the hair try-on and the face change, the cash shop opens once they have closed.
        const bool previewsDone = (options.hairTryOn == 0 && options.faceChange == 0) ||
                                  (options.faceChange != 0 ? faceChange.Closes() > 0
                                                           : hairSalon.Cancels() + hairSalon.Changes() > 0);
        if (options.cashShop != 0 && !cashShopSent && previewsDone && game.Log().mapEntries > 1) {
            const bool cash = options.cashShop == 1 || options.cashShop == 4;
            game.Send(cash ? cashShop.CashOpeningRecord() : cashShop.PointOpeningRecord(options.cashShop == 3));
            cashShopSent = true;
        }
        // The hair try-on a few seconds after the map change (the field has settled).
        if (options.hairTryOn != 0 && hairTryOnAt == 0 && game.Log().mapEntries > 1) {
            hairTryOnAt = platform::TimeGetTime() + 4000;
        }
        if (hairTryOnAt != 0 && !hairTryOnSent && platform::TimeGetTime() >= hairTryOnAt) {
            const char* lines[] = {"/hairticket", "/hairsalon", "/haircatalogue"};
            const int pick = options.hairTryOn >= 1 && options.hairTryOn <= 3 ? options.hairTryOn - 1 : 0;
            for (const std::vector<uint8_t>& record : hairSalon.AnswerChat(lines[pick])) game.Send(record);
            hairTryOnSent = true;
        }
        // With the hair try-on as well, once that has closed.
        const bool hairDone = options.hairTryOn == 0 || hairSalon.Cancels() + hairSalon.Changes() > 0;
        if (options.faceChange != 0 && faceChangeAt == 0 && hairDone && game.Log().mapEntries > 1) {
            faceChangeAt = platform::TimeGetTime() + 2000;
        }
        if (faceChangeAt != 0 && !faceChangeSent && platform::TimeGetTime() >= faceChangeAt) {
            const char* line = options.faceChange == 2 ? "/winklesson" : "/faceticket";
            for (const std::vector<uint8_t>& record : faceChange.AnswerChat(line)) game.Send(record);
            faceChangeSent = true;
        }
        // The gallery's tour: the cash shop's close opens the point shop in gold.
        if (options.cashShop == 4 && !pointShopSent && cashShop.Closes() > 0) {
            game.Send(cashShop.PointOpeningRecord(true));
            pointShopSent = true;
        }
        if (options.guideMarker && !guideMarkerSent && game.Log().mapEntries > 1) {
            game.Send(realm::GuideMarkerRecord(24, 30, false));
            guideMarkerSent = true;
            guideMarkerClearAt = platform::TimeGetTime() + 30000;
        }
        if (guideMarkerSent && !guideMarkerCleared && platform::TimeGetTime() >= guideMarkerClearAt) {
            game.Send(realm::GuideMarkerClearRecord(false));
            guideMarkerCleared = true;
        }
        if (options.chipShop && !chipShopSent && game.Log().mapEntries > 1) {
            for (const std::vector<uint8_t>& record : chipShop.OpeningRecords()) game.Send(record);
            chipShopSent = true;
        }
        if (options.materialScene != 0 && !materialSent && game.Log().mapEntries > 1) {
            const auto scene = static_cast<realm::MaterialScene>(options.materialScene);
            const auto records = options.materialScene == 4 ? cardSlots.OpeningRecords() : materials.OpeningRecords(scene);
            for (const std::vector<uint8_t>& record : records) game.Send(record);
            materialSent = true;
            // Where the scene's sword (its first item) stands in the inventory.
            if (options.materialScene == 4) {
                std::printf("game server: card slot scene after %zu plain bag items\n",
                            realm::PlainBagItemCount(items.Bag()));
                std::fflush(stdout);
            }
        }
        // Started from the first, each material window's closing opens the next.
        if (options.materialScene == 1 && materials.Closes() > materialStage && materialStage < 2) {
            ++materialStage;
            game.Send(materials.ListRecord(static_cast<realm::MaterialScene>(materialStage + 1)));
        }
        if (options.storyRoom && !storyRoomsSent && game.Log().mapEntries > 1) {
            for (const std::vector<uint8_t>& record : realm::StoryRoomKeeper::OpeningRecords()) game.Send(record);
            storyRoomsSent = true;
        }
        // Played together, one after the other: the room list first, then the
        // daily dungeon offer, then (once a dungeon was chosen) the war.
        const bool roomsDone = !options.storyRoom || storyRooms.ListClosings() > 0;
        const bool dailyDone = !options.dailyDungeon || !dailyDungeon.Choices().empty();
        if (options.dailyDungeon && !dailyDungeonSent && roomsDone && game.Log().mapEntries > 1) {
            game.Send(realm::DailyDungeonDesk::OfferRecord());
            dailyDungeonSent = true;
        }
        if (options.recapture && recaptureDueMs == 0 && roomsDone && dailyDone && game.Log().mapEntries > 1) {
            for (const std::vector<uint8_t>& record : recapture.OpeningRecords()) game.Send(record);
            recaptureDueMs = platform::TimeGetTime() + 5000;
        }
        if (recaptureDueMs != 0 && platform::TimeGetTime() >= recaptureDueMs) {
            for (const std::vector<uint8_t>& record : recapture.Advance()) game.Send(record);
            recaptureDueMs = platform::TimeGetTime() + 5000;
        }
        if (options.knightWar) {
            const uint32_t ownId = lobby.SelectedCharacterEntry().objectId;
            for (const std::vector<uint8_t>& record :
                 knightWar.Tick(platform::TimeGetTime(), game.Log().mapEntries > 1, ownId)) {
                game.Send(record);
            }
        }
        if (options.warResult) {
            for (const std::vector<uint8_t>& record : warResult.Tick(platform::TimeGetTime(), game.Log().mapEntries > 1)) {
                game.Send(record);
            }
        }
        if (options.storySelect && !storySelectSent && game.Log().mapEntries > 1) {
            storyField.SetOwnCharacter(lobby.SelectedCharacterEntry().characterId);
            for (const std::vector<uint8_t>& record : realm::StoryFieldSession::SelectionRecords()) game.Send(record);
            storySelectSent = true;
        }
        if (options.storySelect && storyField.Entered() && storyFieldMapEntry == 0) {
            storyFieldMapEntry = game.Log().mapEntries + 1;
        }
        if (options.storySelect && !storyFieldSent && storyFieldMapEntry > 0 &&
            game.Log().mapEntries >= storyFieldMapEntry) {
            for (const std::vector<uint8_t>& record : storyField.OpeningRecords()) game.Send(record);
            storyFieldSent = true;
        }
        if (options.storyField && !options.storySelect && !storyFieldSent && game.Log().mapEntries > 1) {
            if (options.storyFieldMap && storyFieldMapEntry == 0) {
                const realm::EnteringCharacter own = lobby.SelectedCharacterEntry();
                game.Send(storyField.FieldRecord());
                game.Send(realm::StoryFieldSession::MapChangeRecord(own.cellX, own.cellY));
                storyFieldMapEntry = game.Log().mapEntries + 1;
            } else if (!options.storyFieldMap || game.Log().mapEntries >= storyFieldMapEntry) {
                for (const std::vector<uint8_t>& record : storyField.OpeningRecords()) game.Send(record);
                storyFieldSent = true;
                if (options.charaBoss) {
                    const realm::EnteringCharacter own = lobby.SelectedCharacterEntry();
                    for (const std::vector<uint8_t>& record : realm::BossGaugeRecords(own.cellX, own.cellY))
                        game.Send(record);
                }
            }
        }
        if (game.Log().mapEntries != stall_entries) {
            stall_entries = game.Log().mapEntries;
            stall_due_ms = platform::TimeGetTime() + 1000;
        }
        if (stall_due_ms != 0 && platform::TimeGetTime() >= stall_due_ms && game.HasClient()) {
            const realm::EnteringCharacter own = lobby.SelectedCharacterEntry();
            for (const std::vector<uint8_t>& record : stalls.ArrivalRecords(own.cellX, own.cellY)) game.Send(record);
            stall_due_ms = 0;
        }
        if (account.CountReceived(31) != account_logins) {
            account_logins = account.CountReceived(31);
            std::printf("account server: login received\n");
            std::fflush(stdout);
        }
        if (lobby.CountReceived(31) != lobby_logins) {
            lobby_logins = lobby.CountReceived(31);
            std::printf("lobby server: login received\n");
            std::fflush(stdout);
        }
        if (SlotNames(lobby) != slots) {
            slots = SlotNames(lobby);
            std::printf("lobby server: characters by slot: %s\n", slots.c_str());
            std::fflush(stdout);
        }
        if (game.Log().entries != entries) {
            entries = game.Log().entries;
            std::printf("game server: own character sent (%s)\n", lobby.SelectedCharacterEntry().name.c_str());
            std::fflush(stdout);
        }
        if (game.Log().mapEntries != map_entries) {
            map_entries = game.Log().mapEntries;
            std::printf("game server: map entered\n");
            std::fflush(stdout);
        }
        // The own player's move reports (4600: x, z, direction, move code)
        // and the event areas it walked into (8852: the area's key).
        const auto& records = game.Log().records;
        for (; records_seen < records.size(); ++records_seen) {
            const std::vector<uint8_t>& r = records[records_seen];
            if (r.size() < 2) continue;
            const auto word = [&r](size_t at) { return static_cast<int16_t>((r[at] << 8) | r[at + 1]); };
            const int id = (r[0] << 8) | r[1];
            // The event guide's requests are answered from the realm's guide.
            std::string naviLine;
            const std::vector<std::vector<uint8_t>> naviAnswers = navi.Answer(r, &naviLine);
            // A gate cell walked onto moves the character to the gate's far side.
            std::string gateLine;
            const std::vector<uint8_t> gateChange = realm::PassGate(r, &gateLine);
            if (const auto heard = realm::ReadClientChat(r)) {
                // The world answers the line on its channel, as a live server does.
                const realm::EnteringCharacter own = lobby.SelectedCharacterEntry();
                std::printf("game server: chat received %d %s\n", id, heard->text.c_str());
                auto shopOpening = cashShop.AnswerChat(heard->text);
                if (shopOpening.empty()) shopOpening = hairSalon.AnswerChat(heard->text);
                if (shopOpening.empty()) shopOpening = faceChange.AnswerChat(heard->text);
                for (const std::vector<uint8_t>& record : shopOpening) game.Send(record);
                if (shopOpening.empty()) game.Send(realm::ChatAnswerRecord(*heard, own.objectId, own.name));
            } else if (id == 7123 && r.size() >= 8) {
                std::printf("game server: war order area entered (order %u, kind %d, area %d)\n",
                            (static_cast<unsigned>(r[2]) << 24) | (r[3] << 16) | (r[4] << 8) | r[5], r[6], r[7]);
            } else if (id == 7112) {
                std::printf("game server: capture reception accepted\n");
                for (const std::vector<uint8_t>& record : realm::WarResultSession::ReceptionAnswerRecords()) {
                    game.Send(record);
                }
            } else if (id == 7070 && r.size() >= 3) {
                std::printf("game server: recruitment list asked (type %d)\n", r[2]);
            } else if (id == 7050 || id == 7060) {
                const realm::RealmRecruitBoard::Posting& own = game.Recruits().Own();
                std::printf("game server: recruitment %s (type %d) %s / %s\n", id == 7050 ? "posted" : "withdrawn",
                            own.type, own.title.c_str(), own.text.c_str());
            } else if (id == 4600 && r.size() >= 10) {
                std::printf("game server: move reported %d %d\n", word(2), word(4));
            } else if (id == 8852 && r.size() >= 4) {
                std::printf("game server: event area entered %d\n", static_cast<uint16_t>(word(2)));
            } else if (const std::string demicLine = realm::DemicPanelSession::Describe(r); !demicLine.empty()) {
                std::printf("%s\n", demicLine.c_str());
                for (const std::vector<uint8_t>& answer : demic.Answer(r)) game.Send(answer);
            } else if (const std::string demLine = realm::DemCustomSession::Describe(r); !demLine.empty()) {
                std::printf("%s\n", demLine.c_str());
                for (const std::vector<uint8_t>& answer : demCustom.Answer(r)) game.Send(answer);
            } else if (const std::string castleShopLine = realm::CastleShopKeeper::Describe(r); !castleShopLine.empty()) {
                std::printf("%s\n", castleShopLine.c_str());
                for (const std::vector<uint8_t>& answer : castleShop.Answer(r)) game.Send(answer);
            } else if (const std::string fishLine = realm::FishKeeper::Describe(r); !fishLine.empty()) {
                std::printf("%s\n", fishLine.c_str());
                for (const std::vector<uint8_t>& answer : fish.Answer(r)) game.Send(answer);
            } else if (const std::string farmLine = realm::FarmKeeper::Describe(r); !farmLine.empty()) {
                std::printf("%s\n", farmLine.c_str());
                for (const std::vector<uint8_t>& answer : farm.Answer(r)) game.Send(answer);
            } else if (const std::string holderLine = realm::CardHolderSession::Describe(r); !holderLine.empty()) {
                std::printf("%s\n", holderLine.c_str());
                for (const std::vector<uint8_t>& answer : cardHolder.Answer(r)) game.Send(answer);
            } else if (const std::string slotsLine = realm::CardReplaceSession::Describe(r); !slotsLine.empty()) {
                std::printf("%s\n", slotsLine.c_str());
                for (const std::vector<uint8_t>& answer : cardSlots.Answer(r)) game.Send(answer);
            } else if (const std::string wareLine = realm::ChipWarehouseSession::Describe(r); !wareLine.empty()) {
                std::printf("%s\n", wareLine.c_str());
                for (const std::vector<uint8_t>& answer : chipWarehouse.Answer(r)) game.Send(answer);
            } else if (const std::string faceLine = realm::FaceChangeSession::Describe(r); !faceLine.empty()) {
                std::printf("%s\n", faceLine.c_str());
                for (const std::vector<uint8_t>& answer : faceChange.Answer(r)) game.Send(answer);
            } else if (const std::string hairLine = realm::HairSalonSession::Describe(r); !hairLine.empty()) {
                std::printf("%s\n", hairLine.c_str());
                for (const std::vector<uint8_t>& answer : hairSalon.Answer(r)) game.Send(answer);
            } else if (const std::string cashLine = realm::CashShopSession::Describe(r); !cashLine.empty()) {
                std::printf("%s\n", cashLine.c_str());
                for (const std::vector<uint8_t>& answer : cashShop.Answer(r)) game.Send(answer);
            } else if (const std::string shopLine = realm::ChipShopSession::Describe(r); !shopLine.empty()) {
                std::printf("%s\n", shopLine.c_str());
                for (const std::vector<uint8_t>& answer : chipShop.Answer(r)) game.Send(answer);
            } else if (const std::string materialLine = realm::MaterialSession::Describe(r); !materialLine.empty()) {
                std::printf("%s\n", materialLine.c_str());
                for (const std::vector<uint8_t>& answer : materials.Answer(r)) game.Send(answer);
            } else if (const std::string dailyLine = realm::DailyDungeonDesk::Describe(r); !dailyLine.empty()) {
                std::printf("%s\n", dailyLine.c_str());
                for (const std::vector<uint8_t>& answer : dailyDungeon.Answer(r)) game.Send(answer);
            } else if (const std::string groupLine = realm::AnotherGroupKeeper::Describe(r);
                       options.anotherGroup && !groupLine.empty()) {
                std::printf("%s\n", groupLine.c_str());
                for (const std::vector<uint8_t>& answer : anotherGroup.Answer(r)) game.Send(answer);
            } else if (const std::string unitLine = realm::UnitSettingKeeper::Describe(r);
                       (options.unitSetting || options.storySelect) && !unitLine.empty()) {
                std::printf("%s\n", unitLine.c_str());
                for (const std::vector<uint8_t>& answer : unitSetting.Answer(r)) game.Send(answer);
            } else if (const std::string roomLine = realm::StoryRoomKeeper::Describe(r); !roomLine.empty()) {
                std::printf("%s\n", roomLine.c_str());
                const realm::EnteringCharacter own = lobby.SelectedCharacterEntry();
                for (const std::vector<uint8_t>& answer : storyRooms.Answer(r, own.characterId, own.name)) {
                    game.Send(answer);
                }
            } else if (const std::string storyLine = realm::StoryFieldSession::Describe(r); !storyLine.empty()) {
                std::printf("%s\n", storyLine.c_str());
                std::vector<uint32_t> party;
                for (const realm::RealmMember& m : game.Lists().Party()) party.push_back(m.id);
                storyField.SetParty(std::move(party));
                for (const std::vector<uint8_t>& answer : storyField.Answer(r)) game.Send(answer);
            } else if (const std::string stallLine = realm::DescribeStallRequest(r); !stallLine.empty()) {
                std::printf("%s\n", stallLine.c_str());
                const uint32_t ownId = lobby.SelectedCharacterEntry().objectId;
                for (const std::vector<uint8_t>& answer : stalls.Answer(r, ownId, items)) game.Send(answer);
            } else if (const std::string menderLine = items.DescribeMenderTalk(r); !menderLine.empty()) {
                std::printf("%s\n", menderLine.c_str());
                for (const std::vector<uint8_t>& answer : items.Answer(r)) game.Send(answer);
            } else if (const std::string smithLine = items.DescribeSmithTalk(r); !smithLine.empty()) {
                std::printf("%s\n", smithLine.c_str());
                for (const std::vector<uint8_t>& answer : items.Answer(r)) game.Send(answer);
            } else if (const std::string line = realm::DescribeItemRequest(r); !line.empty()) {
                std::printf("%s\n", line.c_str());
                for (const std::vector<uint8_t>& answer : items.Answer(r)) game.Send(answer);
            } else if (!gateChange.empty()) {
                std::printf("%s\n", gateLine.c_str());
                game.Send(gateChange);
            } else if (!naviLine.empty()) {
                std::printf("%s\n", naviLine.c_str());
                for (const std::vector<uint8_t>& answer : naviAnswers) game.Send(answer);
            } else if (const std::string roadLine = realm::PlayRoadLine(r); !roadLine.empty()) {
                std::printf("%s\n", roadLine.c_str());
            } else {
                continue;
            }
            std::fflush(stdout);
        }
        for (; rooms_seen < lobby.chatroomsEntered.size(); ++rooms_seen) {
            std::printf("lobby server: chat room entered: %s\n", lobby.chatroomsEntered[rooms_seen].c_str());
            std::fflush(stdout);
        }
        for (; whispers_seen < lobby.whispersHeard.size(); ++whispers_seen) {
            const auto& [to, text] = lobby.whispersHeard[whispers_seen];
            std::printf("lobby server: whisper received for %s: %s\n", to.c_str(), text.c_str());
            std::fflush(stdout);
        }
        for (; mail_read_seen < lobby.mailRead.size(); ++mail_read_seen) {
            std::printf("lobby server: mail read %u\n", lobby.mailRead[mail_read_seen]);
            std::fflush(stdout);
        }
        // The loop polls without blocking; ten milliseconds between turns
        // are nothing to a client drawing a frame in tens of them. A turn of
        // the sanitizer build costs about a quarter of a millisecond: at this
        // pace the idle realm takes a fortieth of a core beside a display test.
        platform::Sleep(kRealmTurnMs);
    }
}
