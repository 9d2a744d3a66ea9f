# Build settings: the service's addresses, the maps key, and the store and
# maker pages the app hands over to (platform::Settings reads them). Each can
# be overridden at run time by an environment variable of the same name.
# Nothing secret has a default.
set(HALDEN_WEB_HOST "https://www.halden-quenby.example" CACHE STRING "scheme and host of the service")
set(HALDEN_ACCESS_SEGMENT "q7Hn2Lm9XaB" CACHE STRING "11-character access segment of the content address")
set(HALDEN_MAPS_API_KEY "" CACHE STRING "maps platform key (no default, never logged)")
set(HALDEN_MAPS_WEB_BASE "https://www.google.com/maps" CACHE STRING "web map service")
set(HALDEN_MAPS_SITE_BASE "https://www.google.com/maps" CACHE STRING "public maps site the user is sent to")
set(HALDEN_MAPS_APP_URL "comgooglemaps://" CACHE STRING "the maps app's own address scheme")
set(HALDEN_TILE_URL "" CACHE STRING "XYZ tile address ({style} for the map type); empty draws the region's outline")
set(HALDEN_TILE_URL_SATELLITE "" CACHE STRING "XYZ tile address of the satellite map type; empty: HALDEN_TILE_URL")
set(HALDEN_TILE_ATTRIBUTION "" CACHE STRING "attribution text drawn on the map")
set(HALDEN_MAP_PACK "" CACHE STRING "MBTiles file of the region read before the network")
set(HALDEN_PHARMACIES_URL "https://www.halden-quenby.example/farmacias" CACHE STRING "pharmacies page")
set(HALDEN_MAKER_URL "https://www.vell.example" CACHE STRING "maker's web address")
set(HALDEN_STORE_URL "https://play.google.com/store/apps/details?id=" CACHE STRING "store details page")
set(HALDEN_PACKAGE_ID "com.halden.quenby" CACHE STRING "package identifier in the store")
