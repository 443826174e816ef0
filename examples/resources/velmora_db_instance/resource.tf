resource "velmora_vpc" "orders" {
  name       = "orders"
  cidr_block = "10.34.0.0/16"
}

resource "velmora_subnet" "orders_a" {
  name              = "orders-a"
  vpc_id            = velmora_vpc.orders.id
  availability_zone = "region-1a"
}

resource "velmora_subnet" "orders_b" {
  name              = "orders-b"
  vpc_id            = velmora_vpc.orders.id
  availability_zone = "region-1b"
}

resource "velmora_db_subnet_group" "orders" {
  name       = "orders"
  subnet_ids = [velmora_subnet.orders_a.id, velmora_subnet.orders_b.id]
}

resource "velmora_db_instance" "example" {
  name                 = "orders"
  engine               = "postgres"
  engine_version       = "16"
  instance_class       = "db.m5.large"
  allocated_storage    = 20
  master_username      = "app"
  db_subnet_group_name = velmora_db_subnet_group.orders.name
  skip_final_snapshot  = true
  tags = {
    service = "orders"
  }
}
