#include "drawing/ChartDesigns.h"

#include "foundation/DataModule.h"
#include "foundation/Language.h"

QString ChartDesignNameField() {
  return Language() != LangFrench ? QStringLiteral("EnName") : QStringLiteral("Name");
}

bool TChartsdatas::LoadDesignNames() {
  SqlQuery query(DataModule().Connection());
  if (!query.Prepare(QStringLiteral("select * from chartsDesign;")) || !query.Open()) return false;
  const QString field = ChartDesignNameField();
  Names.clear();
  for (; !query.Eof(); query.Next()) {
    const QString name = query.FieldText(field);
    if (!Names.contains(name, Qt::CaseInsensitive)) Names.append(name);
  }
  return query.LastError().isEmpty();
}

TChartsdatas& Chartsdatas() {
  static TChartsdatas store;
  return store;
}
