// Distinct names of clients without particles: 25 first names with each of
// 122 surnames, as a client list of thousands holds them.
const VOORNAMEN = ['Anna', 'Bram', 'Chantal', 'Daan', 'Eva', 'Femke', 'Gert', 'Hanna', 'Ilse', 'Joost', 'Karin', 'Lars',
  'Marieke', 'Noor', 'Olaf', 'Pieter', 'Quinten', 'Roos', 'Sem', 'Tessa', 'Umut', 'Vera', 'Wouter', 'Yara', 'Zeynep'];
const ACHTERNAMEN = ['Meijer', 'Bakker', 'Visser', 'Smit', 'Mulder', 'Bos', 'Vos', 'Peters', 'Hendriks', 'Dekker', 'Brouwer',
  'Jacobs', 'Vermeulen', 'Schouten', 'Willems', 'Hoekstra', 'Koster', 'Prins', 'Kuipers', 'Verhoeven', 'Postma', 'Kramer',
  'Huisman', 'Peeters', 'Claes', 'Maes', 'Wouters', 'Janssens', 'Mertens', 'Willemsen', 'Bouzid', 'Yilmaz', 'Kaya', 'Sahin',
  'Nijhof', 'Westerveld', 'Kerkhof', 'Verhulst', 'Brands', 'Groenhuis', 'Kok', 'Timmermans', 'Gerritsen', 'Scholten',
  'Molenaar', 'Veenstra', 'Wijnands', 'Aarts', 'Martens', 'Evers', 'Lammers', 'Boersma', 'Hermans', 'Dijkstra', 'Sanders',
  'Kuiper', 'Smits', 'Bosman', 'Koning', 'Bosch', 'Koopman', 'Hoogendoorn', 'Bennink', 'Zwart', 'Blom', 'Fransen', 'Maas',
  'Groen', 'Hoek', 'Verbeek', 'Boer', 'Vink', 'Post', 'Laan', 'Graaf', 'Leeuwen', 'Linden', 'Heuvel', 'Wal', 'Veen', 'Berg',
  'Jong', 'Wit', 'Haan', 'Beek', 'Brink', 'Dam', 'Ven', 'Pol', 'Akker', 'Hal', 'Kamp', 'Vliet', 'Broek', 'Horst', 'Driessen',
  'Poel', 'Zanden', 'Velde', 'Borg', 'Elst', 'Rijn', 'Wetering', 'Gucht', 'Steen', 'Eijk', 'Hout', 'Meulen', 'Bergh', 'Sluis',
  'Ende', 'Heijden', 'Kerk', 'Loon', 'Rooij', 'Wiel', 'Houten', 'Marle', 'Dongen', 'Vries', 'Wolters', 'Goossens'];

export const klantnamen = (n) => Array.from({ length: n }, (_, i) => `${VOORNAMEN[i % VOORNAMEN.length]} ${ACHTERNAMEN[Math.floor(i / VOORNAMEN.length)]}`);
