# Checks the order of the libraries: cmake -DBIBLIOTHEKEN=FILE -P hausordnung.cmake
# FILE holds one library a line, "name|folder|linked,libraries" (only the
# project's own libraries among the links), as the configuration writes it.
#
# Two rules:
# - No library reaches itself through its links: no cycle, however long.
# - The lower layers link only downward. A library named on the left of a
#   rule links only libraries that one of the names on the right matches;
#   a name ending in "/" matches every library in that folder and below.
cmake_minimum_required(VERSION 3.25)

set(TALVOREX_REGELN
  "platform/ = platform/"
  "sound = platform/"
  "lexicon = platform/"
  "grundlexikon = lexicon platform/"
  "speech = sound lexicon grundlexikon platform/"
  "hilfe = platform/"
  "toolbox = hilfe platform/")

if(NOT BIBLIOTHEKEN OR NOT EXISTS "${BIBLIOTHEKEN}")
  message(FATAL_ERROR "hausordnung: no list of libraries (-DBIBLIOTHEKEN=FILE)")
endif()

file(STRINGS "${BIBLIOTHEKEN}" zeilen)
set(alle "")
foreach(zeile IN LISTS zeilen)
  string(REPLACE "|" ";" teile "${zeile}")
  list(GET teile 0 name)
  list(GET teile 1 ordner)
  list(GET teile 2 links)
  string(REPLACE "," ";" links "${links}")
  list(APPEND alle ${name})
  set(ordner_${name} "${ordner}")
  set(links_${name} "${links}")
endforeach()

# Whether a rule's name matches library b.
function(trifft muster b ergebnis)
  set(ja FALSE)
  if(muster MATCHES "/$")
    string(FIND "${ordner_${b}}/" "${muster}" stelle)
    if(stelle EQUAL 0)
      set(ja TRUE)
    endif()
  elseif(muster STREQUAL b)
    set(ja TRUE)
  endif()
  set(${ergebnis} ${ja} PARENT_SCOPE)
endfunction()

set(fehler "")
foreach(regel IN LISTS TALVOREX_REGELN)
  string(REGEX MATCH "^([^ ]+) = (.*)$" _ "${regel}")
  set(links_seite "${CMAKE_MATCH_1}")
  set(erlaubt_text "${CMAKE_MATCH_2}")
  string(REPLACE " " ";" erlaubt "${erlaubt_text}")
  foreach(b IN LISTS alle)
    trifft("${links_seite}" ${b} gilt)
    if(NOT gilt)
      continue()
    endif()
    foreach(ziel IN LISTS links_${b})
      set(gut FALSE)
      foreach(muster IN LISTS erlaubt)
        trifft("${muster}" ${ziel} passt)
        if(passt)
          set(gut TRUE)
        endif()
      endforeach()
      if(NOT gut)
        list(APPEND fehler "${b} (${ordner_${b}}) links ${ziel} (${ordner_${ziel}}) above it: ${b} may link only ${erlaubt_text}")
      endif()
    endforeach()
  endforeach()
endforeach()

# Depth-first through the links; a library met again while it is still
# open closes a cycle.
function(besuche b pfad)
  get_property(stand GLOBAL PROPERTY hausordnung_${b})
  if(stand STREQUAL "fertig")
    return()
  endif()
  if(stand STREQUAL "offen")
    list(FIND pfad ${b} anfang)
    list(SUBLIST pfad ${anfang} -1 kreis)
    list(APPEND kreis ${b})
    list(JOIN kreis " -> " kreis)
    set_property(GLOBAL APPEND PROPERTY hausordnung_kreise "cycle: ${kreis}")
    return()
  endif()
  set_property(GLOBAL PROPERTY hausordnung_${b} offen)
  list(APPEND pfad ${b})
  foreach(ziel IN LISTS links_${b})
    besuche(${ziel} "${pfad}")
  endforeach()
  set_property(GLOBAL PROPERTY hausordnung_${b} fertig)
endfunction()

foreach(b IN LISTS alle)
  besuche(${b} "")
endforeach()
get_property(kreise GLOBAL PROPERTY hausordnung_kreise)
list(APPEND fehler ${kreise})

list(LENGTH alle anzahl)
if(fehler)
  list(JOIN fehler "\n  " text)
  message(FATAL_ERROR "hausordnung: the libraries are out of order:\n  ${text}")
endif()
message(STATUS "hausordnung: ${anzahl} libraries, no cycle, the lower layers link only downward")
