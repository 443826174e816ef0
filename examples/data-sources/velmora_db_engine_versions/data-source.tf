data "velmora_db_engine_versions" "example" {
  engine = "postgres"
}
