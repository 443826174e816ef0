resource "velmora_vpc" "billing" {
  name       = "billing"
  cidr_block = "10.35.0.0/16"
}

resource "velmora_subnet" "billing_a" {
  name              = "billing-a"
  vpc_id            = velmora_vpc.billing.id
  availability_zone = "region-1a"
}

resource "velmora_subnet" "billing_b" {
  name              = "billing-b"
  vpc_id            = velmora_vpc.billing.id
  availability_zone = "region-1b"
}

resource "velmora_db_subnet_group" "billing" {
  name       = "billing"
  subnet_ids = [velmora_subnet.billing_a.id, velmora_subnet.billing_b.id]
}

resource "velmora_db_instance" "billing" {
  name                 = "billing"
  engine               = "postgres"
  engine_version       = "16"
  instance_class       = "db.m5.large"
  allocated_storage    = 20
  master_username      = "app"
  db_subnet_group_name = velmora_db_subnet_group.billing.name
  skip_final_snapshot  = true
}

resource "velmora_db_snapshot" "example" {
  name           = "billing-before-migration"
  db_instance_id = velmora_db_instance.billing.id
}
