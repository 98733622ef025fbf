#include "engine/os/clock.h"

#include <gtest/gtest.h>

namespace engine {

TEST(ClockTest, UtcAndLocalDatesDifferAcrossMidnight) {
  Clock clock;
  DateTime new_year_eve{2026, 12, 31, 0, 23, 59, 59};
  clock.set_time(double(unix_from_datetime(new_year_eve)));
  clock.set_utc_offset_minutes(8 * 60);

  DateTime utc = clock.utc_now();
  EXPECT_EQ(date_string(utc), "2026-12-31");
  EXPECT_EQ(utc.weekday, 4);  // a Thursday
  DateTime local = clock.local_now();
  EXPECT_EQ(datetime_string(local), "2027-01-01T07:59:59");
  EXPECT_FALSE(utc.same_date(local));
  EXPECT_EQ(clock.utc_offset_minutes(), 480);

  // One second later the UTC date turns too.
  clock.advance(1.0);
  EXPECT_EQ(date_string(clock.utc_now()), "2027-01-01");
  // West of Greenwich the local date is still the old one.
  clock.set_utc_offset_minutes(-5 * 60);
  EXPECT_EQ(datetime_string(clock.local_now(), true), "2026-12-31 19:00:00");
}

TEST(ClockTest, CalendarConversionsRoundTrip) {
  struct Case {
    int64_t unix;
    const char* text;
  } cases[] = {
      {0, "1970-01-01T00:00:00"},          {-1, "1969-12-31T23:59:59"},
      {951782400, "2000-02-29T00:00:00"},  {1709164800, "2024-02-29T00:00:00"},
      {4102444799, "2099-12-31T23:59:59"},
  };
  for (const auto& c : cases) {
    DateTime dt = datetime_from_unix(c.unix);
    EXPECT_EQ(datetime_string(dt), c.text);
    EXPECT_EQ(unix_from_datetime(dt), c.unix) << c.text;
  }
  // Out-of-range fields roll over, as timegm does.
  DateTime thirteenth{2026, 13, 1};
  EXPECT_EQ(date_string(datetime_from_unix(unix_from_datetime(thirteenth))), "2027-01-01");
  DateTime day_zero{2024, 3, 0};
  EXPECT_EQ(date_string(datetime_from_unix(unix_from_datetime(day_zero))), "2024-02-29");
}

TEST(ClockTest, PinnedTimeStaysUntilReleased) {
  Clock clock;
  clock.set_time(1000.75);
  EXPECT_DOUBLE_EQ(clock.unix_time(), 1000.75);
  EXPECT_EQ(clock.unix_seconds(), 1000);
  clock.advance(600);
  EXPECT_EQ(clock.unix_seconds(), 1600);
  clock.release_time();
  EXPECT_FALSE(clock.is_time_pinned());
  EXPECT_GT(clock.unix_seconds(), 1700000000);  // the real clock again
  // Without a pinned offset the local calendar follows the system zone.
  clock.release_utc_offset();
  int64_t now = clock.unix_seconds();
  DateTime local = clock.local_from_unix(now);
  EXPECT_EQ(unix_from_datetime(local) - now, int64_t(clock.utc_offset_minutes()) * 60);
}

}  // namespace engine
