resource "velmora_vpc" "catalog" {
  name       = "catalog"
  cidr_block = "10.36.0.0/16"
}

resource "velmora_subnet" "catalog_a" {
  name              = "catalog-a"
  vpc_id            = velmora_vpc.catalog.id
  availability_zone = "region-1a"
}

resource "velmora_subnet" "catalog_b" {
  name              = "catalog-b"
  vpc_id            = velmora_vpc.catalog.id
  availability_zone = "region-1b"
}

resource "velmora_db_subnet_group" "catalog" {
  name       = "catalog"
  subnet_ids = [velmora_subnet.catalog_a.id, velmora_subnet.catalog_b.id]
}

resource "velmora_db_instance" "catalog" {
  name                 = "catalog"
  engine               = "postgres"
  engine_version       = "16"
  instance_class       = "db.m5.large"
  allocated_storage    = 20
  master_username      = "app"
  db_subnet_group_name = velmora_db_subnet_group.catalog.name
  skip_final_snapshot  = true
}

resource "velmora_db_blue_green_deployment" "example" {
  db_instance_id = velmora_db_instance.catalog.id
  target = {
    engine_version = "17"
  }
}
